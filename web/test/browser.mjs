// The page served as scripts/web.sh serves it (Python's http.server on
// localhost) and opened in headless chromium, the browser found on PATH
// (or named by CHROMIUM), with puppeteer-core.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const root = path.resolve(import.meta.dirname, '..', '..');
export const pageDir = path.resolve(root, process.env.CGA_PAGE_DIR ?? 'build/web/page');
export const nativeBuild = path.resolve(root, process.env.CGA_NATIVE_BUILD ?? 'build/check');

function findBrowser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium, or set CHROMIUM');
}

// Serves pageDir on a free port of 127.0.0.1.
export async function startServer() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', pageDir],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + seen)), 10000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${seen}`)));
  });
  server.stderr.resume();  // its request log
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

export async function startBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), 'cga-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findBrowser(),
    headless: true,
    args,
    ignoreDefaultArgs: ['--user-data-dir'],
  });
  return {
    browser,
    stop: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A new page at the served page, once the driver has drawn its first screen.
export async function openPage(browser, url, viewport = { width: 1680, height: 1000 }) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.cgaPage?.ready === true, { timeout: 20000 });
  return { page, problems };
}
