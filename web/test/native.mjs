// The native cgahost that the page's results are held to, run in a
// folder of its own.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { nativeBuild } from './browser.mjs';

export const cgahostPath = path.join(nativeBuild, 'cgahost', 'cgahost');
export const traceDriver = path.join(nativeBuild, 'cgatrace.exe');

export function workFolder() {
  return mkdtempSync(path.join(tmpdir(), 'cga-web-test-'));
}

// Runs cgahost in `folder`; returns its exit status and what it wrote.
export function cgahost(folder, args) {
  const r = spawnSync(cgahostPath, args, { cwd: folder, encoding: 'utf8' });
  if (r.error) throw r.error;
  return { status: r.status, out: r.stdout, err: r.stderr };
}

export function writeScript(folder, name, text) {
  writeFileSync(path.join(folder, name), text);
  return name;
}

// The screen cgahost run draws for a script, as PNG bytes.
export function nativePng(folder, scriptName, args = []) {
  const png = `${scriptName}.png`;
  const r = cgahost(folder, ['run', scriptName, '--png', png, '--quiet', ...args]);
  if (r.status !== 0) throw new Error(`cgahost run ${scriptName} failed: ${r.err}`);
  return readFileSync(path.join(folder, png));
}

// A PNG after every call of a script: index n - 1 holds the screen after call n.
export function nativePngEach(folder, scriptName, args = []) {
  const dir = `${scriptName}-each`;
  const r = cgahost(folder, ['run', scriptName, '--png-each', dir, '--quiet', ...args]);
  if (r.status !== 0) throw new Error(`cgahost run ${scriptName} failed: ${r.err}`);
  return readdirSync(path.join(folder, dir)).sort()
    .map((name) => readFileSync(path.join(folder, dir, name)));
}

// The trace that the tracing driver file leaves for a script, in the emulator.
export function traceOf(folder, scriptName) {
  const dos = mkdtempSync(path.join(folder, 'dos-'));
  const r = cgahost(folder, ['run', scriptName, '--driver', traceDriver, '--dos-folder', dos,
                             '--quiet']);
  if (r.status !== 0) throw new Error(`tracing ${scriptName} failed: ${r.err}`);
  return readFileSync(path.join(dos, 'CGATRACE.BIN'));
}

export function replayPng(folder, traceName, args = []) {
  const png = `${traceName}-${args.join('-')}.png`;
  const r = cgahost(folder, ['replay', traceName, '--png', png, '--quiet', ...args]);
  if (r.status !== 0) throw new Error(`cgahost replay ${traceName} failed: ${r.err}`);
  return readFileSync(path.join(folder, png));
}

export function version() {
  return execFileSync(cgahostPath, ['--version'], { encoding: 'utf8' });
}
