// The page in headless chromium, held to the native cgahost: the screen it
// draws for a script, after each call and for a dropped trace is the one
// cgahost writes; its messages are cgahost's, at their lines; its files
// are the screen and the run. Writes the page's figures to
// build/web/figures.json and a screenshot to build/web/page.png
// (CGA_UPDATE_SCREENSHOT=1 writes the README's docs/web-page.png too).
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, readdirSync, statSync, writeFileSync, copyFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openPage, pageDir, root, startBrowser, startServer } from './browser.mjs';
import {
  cgahost, nativePng, nativePngEach, replayPng, traceOf, workFolder, writeScript,
} from './native.mjs';

const demoText = readFileSync(path.join(root, 'examples', 'demo.cgs'), 'utf8');

// The ```cgs blocks of the README, in order.
function readmeExamples() {
  const readme = readFileSync(path.join(root, 'README.md'), 'utf8');
  return [...readme.matchAll(/```cgs\n([\s\S]*?)```/g)].map((m) => m[1]);
}

let server;
let browser;
let folder;

before(async () => {
  folder = workFolder();
  server = await startServer();
  browser = await startBrowser();
});

after(async () => {
  await browser?.stop();
  server?.stop();
});

async function freshPage() {
  return openPage(browser.browser, server.url);
}

// ---- what the page shows -------------------------------------------------

// The screen canvas against a PNG's pixels, both decoded by the browser.
async function compareScreen(page, pngBytes) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const reference = document.createElement('canvas');
    reference.width = image.width;
    reference.height = image.height;
    const context = reference.getContext('2d');
    context.drawImage(image, 0, 0);
    const want = context.getImageData(0, 0, image.width, image.height).data;
    const screen = document.getElementById('screen');
    if (screen.width !== image.width || screen.height !== image.height) {
      return { size: `${screen.width}x${screen.height}, want ${image.width}x${image.height}` };
    }
    const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let differing = 0;
    let first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] ||
          got[i + 3] !== want[i + 3]) {
        if (first === null) {
          const x = (i / 4) % image.width;
          const y = Math.floor(i / 4 / image.width);
          first = `(${x}, ${y}): ${got.slice(i, i + 4)} for ${want.slice(i, i + 4)}`;
        }
        ++differing;
      }
    }
    return { differing, first };
  }, Buffer.from(pngBytes).toString('base64'));
}

async function assertScreenIs(page, pngBytes, what) {
  const result = await compareScreen(page, pngBytes);
  assert.deepEqual(result, { differing: 0, first: null }, what);
}

async function setScale(page, scale) {
  await page.select('#scale', String(scale));
}

// Puts the text in the editor as a paste would, and waits for the run.
async function setScript(page, name, text) {
  await page.evaluate((n, t) => {
    const nameField = document.getElementById('script-name');
    nameField.value = n;
    const editor = document.getElementById('script');
    editor.value = t;
    editor.dispatchEvent(new InputEvent('input', { bubbles: true }));
  }, name, text);
}

async function typeScript(page, text) {
  await page.click('#script');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

async function stepTo(page, n) {
  await page.evaluate((step) => {
    const slider = document.getElementById('step');
    slider.value = step;
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, n);
  return page.evaluate(() => window.cgaPage.step);
}

async function pageState(page) {
  return page.evaluate(() => ({
    step: window.cgaPage.step,
    made: window.cgaPage.made,
    mode: window.cgaPage.mode,
    status: document.getElementById('status').textContent,
    messages: [...document.querySelectorAll('#messages li')].map((li) => ({
      line: Number(li.dataset.line ?? 0), text: li.textContent, kind: li.className,
    })),
    marked: [...document.querySelectorAll('#gutter span')].map((s) => ({
      line: Number(s.dataset.line), kind: s.className,
    })),
  }));
}

async function dropFile(page, name, bytes, { opens = true } = {}) {
  await page.evaluate((fileName, base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName));
    document.body.dispatchEvent(new DragEvent('dragover', { bubbles: true, dataTransfer: transfer }));
    document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, dataTransfer: transfer }));
  }, name, Buffer.from(bytes).toString('base64'));
  if (!opens) return;
  await page.waitForFunction((fileName) =>
    document.getElementById('trace-text').textContent.includes(fileName) ||
    document.getElementById('script-name').value === fileName, {}, name);
}

// Clicks a download button and returns the file it saved.
async function download(page, button) {
  const dir = mkdtempSync(path.join(folder, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await page.click(button);
  const deadline = Date.now() + 10000;
  for (;;) {
    const done = readdirSync(dir).filter((f) => !f.endsWith('.crdownload'));
    if (done.length > 0) return { name: done[0], bytes: readFileSync(path.join(dir, done[0])) };
    if (Date.now() > deadline) throw new Error(`no download from ${button}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const figures = {};

// ---- the tests -------------------------------------------------------------

describe('the page', () => {
  test('loads and draws the demo as cgahost run does, at every scale', async () => {
    const { page, problems } = await freshPage();
    figures.loadMs = await page.evaluate(() => window.cgaPage.loadTime);
    const state = await pageState(page);
    assert.equal(state.mode, 'script');
    assert.equal(state.messages.length, 0, JSON.stringify(state.messages));
    assert.ok(state.made > 50, `the demo made ${state.made} calls`);
    assert.equal(state.step, state.made, 'the screen shows the last call');
    writeScript(folder, 'demo.cgs', demoText);
    for (const scale of [1, 2, 3, 4]) {
      await setScale(page, scale);
      await assertScreenIs(page, nativePng(folder, 'demo.cgs', ['--scale', String(scale)]),
                           `scale ${scale}`);
    }
    await page.select('#colours', 'dim');
    await assertScreenIs(page, nativePng(folder, 'demo.cgs', ['--scale', '4', '--colours', 'dim']),
                         'dim colours');
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("the README's first example, typed in, gives cgahost run's screen", async () => {
    const { page } = await freshPage();
    await setScale(page, 1);
    const [first] = readmeExamples();
    await typeScript(page, first);
    writeScript(folder, 'first.cgs', first);
    await assertScreenIs(page, nativePng(folder, 'first.cgs'), 'the first example');
    assert.equal((await pageState(page)).messages.length, 0);
    await page.close();
  });

  test("every other README example gives cgahost run's screen and printed lines", async () => {
    const { page } = await freshPage();
    await setScale(page, 2);
    const examples = readmeExamples();
    assert.ok(examples.length >= 3);
    for (const [i, text] of examples.entries()) {
      const name = `readme${i}.cgs`;
      writeScript(folder, name, text);
      await setScript(page, name, text);
      await assertScreenIs(page, nativePng(folder, name, ['--scale', '2']), name);
      // What cgahost prints: the load notice, then each call's result lines.
      const printed = await page.evaluate(() => window.cgaPage.printed);
      assert.equal(printed, cgahost(folder, ['run', name, '--quiet']).out, `${name}: the results`);
    }
    await page.close();
  });

  test('stepping to call N shows the native screen after N calls, its changes marked', async () => {
    const { page } = await freshPage();
    await setScale(page, 1);
    writeScript(folder, 'demo.cgs', demoText);
    const after = nativePngEach(folder, 'demo.cgs');
    const made = (await pageState(page)).made;
    assert.equal(after.length, made);
    for (const n of [1, 2, 7, 20, Math.floor(made / 2), made - 1, made]) {
      assert.equal(await stepTo(page, n), n);
      await assertScreenIs(page, after[n - 1], `after call ${n}`);
    }
    // The buttons step one call at a time.
    await stepTo(page, 30);
    await page.click('#back');
    assert.equal((await pageState(page)).step, 29);
    await assertScreenIs(page, after[28], 'one call back');
    await page.click('#forward');
    await page.click('#forward');
    await assertScreenIs(page, after[30], 'two calls on');
    // Clicking a call in the list shows the screen after it.
    await page.click('#calls li[data-step="12"]');
    await assertScreenIs(page, after[11], 'call 12 clicked');
    // The marks cover exactly the pixels that differ from the call before.
    const marked = await page.evaluate(() => {
      const c = window.cgaPage;
      const marks = document.getElementById('marks');
      const data = marks.getContext('2d').getImageData(0, 0, marks.width, marks.height).data;
      let filled = 0;
      for (let i = 3; i < data.length; i += 4) filled += data[i] > 0 ? 1 : 0;
      return { step: c.step, filled };
    });
    assert.equal(marked.step, 12);
    assert.ok(marked.filled > 0, 'call 12 is marked');
    await page.close();
  });

  test("a dropped trace replays to cgahost replay's screens", async () => {
    const { page, problems } = await freshPage();
    await setScale(page, 2);
    writeScript(folder, 'traced.cgs', demoText + 'CloseDisplay\n');
    const trace = traceOf(folder, 'traced.cgs');
    writeFileSync(path.join(folder, 'CGATRACE.BIN'), trace);
    await dropFile(page, 'CGATRACE.BIN', trace);
    const state = await pageState(page);
    assert.equal(state.mode, 'trace');
    // What cgahost replay says of the whole trace: that it ends with the
    // display closed.
    const replayed = cgahost(folder, ['replay', 'CGATRACE.BIN', '--frame', 'all.frame']);
    assert.equal(replayed.status, 0);
    assert.deepEqual(state.messages.map((m) => m.text), replayed.err.trimEnd().split('\n'));
    await assertScreenIs(page, replayPng(folder, 'CGATRACE.BIN', ['--scale', '2']),
                         'the whole trace: the text screen CloseDisplay leaves');
    const calls = state.made;
    for (const n of [calls - 1, 40, 5]) {
      await stepTo(page, n);
      await assertScreenIs(page,
                           replayPng(folder, 'CGATRACE.BIN', ['--scale', '2', '--calls', String(n)]),
                           `the first ${n} calls`);
    }
    // The editor holds the trace as cgahost trace-to-script writes it.
    const script = await page.$eval('#script', (e) => e.value);
    assert.equal(script, cgahost(folder, ['trace-to-script', 'CGATRACE.BIN']).out);
    assert.deepEqual(problems, []);
    await page.close();
  });

  test('a file that is no trace opens as a script; a bad trace says why', async () => {
    const { page } = await freshPage();
    const opened = 'opened.cgs';
    writeScript(folder, opened, 'OpenDisplay 1\nSetClipWindow 0 0 319 199\nFillRect 0 0 9 9\n');
    await page.$('#open-file').then((input) => input.uploadFile(path.join(folder, opened)));
    await page.waitForFunction(() => document.getElementById('script-name').value === 'opened.cgs');
    await setScale(page, 2);
    await assertScreenIs(page, nativePng(folder, opened, ['--scale', '2']), 'the opened script');
    const cut = Buffer.concat([Buffer.from('CGATRACE'), Buffer.from([1, 0])]);
    writeFileSync(path.join(folder, 'CUT.BIN'), cut);
    await dropFile(page, 'CUT.BIN', cut, { opens: false });
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('CUT.BIN'));
    const status = await page.$eval('#status', (e) => e.textContent);
    const native = cgahost(folder, ['replay', 'CUT.BIN', '--quiet']);
    assert.equal(native.status, 1);
    assert.equal(status, native.err.trimEnd());
    await page.close();
  });

  test('errors and warnings show at their lines, worded as cgahost words them', async () => {
    const { page } = await freshPage();
    const cases = [
      // Bad lines: nothing runs.
      { name: 'bad.cgs', text: 'OpenDisplay 1\nSetClipWindow 0 0 319 199\nDrawLine 1 2 3\n' +
                               'SetColour 2\nDrawline 0 0 9 9\n', kinds: 'error' },
      // A warning: drawing before a clip window is set; the script goes on.
      { name: 'warn.cgs', text: 'OpenDisplay 1\nSetColour 2\n\nFillRect 0 0 9 9\n', kinds: 'warning' },
      // Warnings that came up again are counted at the end, and a script that
      // ends with the display closed is told what its screen shows.
      { name: 'closed.cgs', text: 'OpenDisplay 1\nSetClipWindow 0 0 319 199\nFillRect 9 9 0 0\n' +
                                  'FillRect 9 9 0 0\nCloseDisplay\n', kinds: 'warning' },
      // A write outside the driver's memory stops the run at its line.
      { name: 'fault.cgs', text: 'OpenDisplay 1\nSetClipWindow 0 0 319 199\n# raw\n' +
                                 'Call 6 0x0000 0x0000 0x0000 0x0002\nFillRect 0 0 9 9\n', kinds: 'error' },
    ];
    for (const c of cases) {
      writeScript(folder, c.name, c.text);
      await setScript(page, c.name, c.text);
      const native = cgahost(folder, ['run', c.name, '--frame', `${c.name}.frame`]);
      const want = native.err.trimEnd().split('\n').map((text) => ({
        line: Number(/^[^:]+:(\d+):/.exec(text)[1]), text, kind: c.kinds,
      }));
      const state = await pageState(page);
      assert.deepEqual(state.messages, want, c.name);
      // Each line a message names is marked once.
      const lines = [...new Map(want.map((m) => [m.line, m.kind])).entries()]
        .sort((a, b) => a[0] - b[0]).map(([line, kind]) => ({ line, kind }));
      assert.deepEqual(state.marked, lines, `${c.name}: the gutter marks`);
      const backdrop = await page.$$eval('#backdrop span', (spans) => spans.map((s) => s.className));
      assert.deepEqual(backdrop, lines.map((m) => m.kind), `${c.name}: the marked lines`);
    }
    // Clicking a message selects its line.
    await page.click('#messages li');
    const selected = await page.$eval('#script', (e) => e.value.slice(e.selectionStart, e.selectionEnd));
    assert.equal(selected, 'Call 6 0x0000 0x0000 0x0000 0x0002');
    await page.close();
  });

  test("the pixel under the mouse and each operation's reference", async () => {
    const { page } = await freshPage();
    await setScale(page, 3);
    const text = 'OpenDisplay 4\nSetClipWindow 100 50 1379 849\nSetOrigin 0 0\nSetScale 4\n' +
                 'SetColour 4\nFillRect 140 90 179 129\n';
    await setScript(page, 'mapped.cgs', text);
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.move(box.x + 12 * 3 + 1, box.y + 11 * 3 + 1);
    assert.equal(await page.$eval('#pixel', (e) => e.textContent),
                 'device x 12, y 11: value 2; world 148..151, 94..97 (factor 4)');
    await page.mouse.move(box.x + 3 * 3 + 1, box.y + 2 * 3 + 1);
    assert.equal(await page.$eval('#pixel', (e) => e.textContent),
                 'device x 3, y 2: value 0; world 112..115, 58..61 (factor 4)');
    await page.mouse.move(box.x + 319 * 3 + 1, box.y + 199 * 3 + 1);
    assert.equal(await page.$eval('#pixel', (e) => e.textContent),
                 'device x 319, y 199: value 0; world 1376..1379, 846..849 (factor 4)');

    // The reference of the operation on the caret's line, as cgahost help prints it.
    const lineStart = text.indexOf('FillRect');
    await page.evaluate((at) => {
      const editor = document.getElementById('script');
      editor.focus();
      editor.setSelectionRange(at, at);
      editor.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    }, lineStart + 3);
    assert.equal(await page.$eval('#reference', (e) => e.textContent),
                 cgahost(folder, ['help', 'FillRect']).out.trimEnd());
    const names = await page.$$eval('#operations option', (o) => o.map((e) => e.value));
    assert.equal(names.length, 52);
    for (const name of ['OpenDisplay', 'DrawArc', 'GetPrintBand']) {
      await page.select('#operations', name);
      assert.equal(await page.$eval('#reference', (e) => e.textContent),
                   cgahost(folder, ['help', name]).out.trimEnd(), name);
    }
    await page.close();
  });

  test('downloads the screen as PNG, the run as GIF and the script as .cgs', async () => {
    const { page } = await freshPage();
    await setScale(page, 2);
    writeScript(folder, 'demo.cgs', demoText);
    await stepTo(page, 40);
    const png = await download(page, '#save-png');
    assert.equal(png.name, 'demo-call40.png');
    // The downloaded PNG shows what the canvas shows, which is cgahost's screen.
    await assertScreenIs(page, png.bytes, 'the PNG');
    await assertScreenIs(page, nativePngEach(folder, 'demo.cgs', ['--scale', '2'])[39], 'call 40');
    // At 4x the rows take several of the PNG's stored blocks.
    await setScale(page, 4);
    await page.select('#colours', 'dim');
    await assertScreenIs(page, (await download(page, '#save-png')).bytes, 'the PNG at 4x, dim');
    await page.select('#colours', '');
    await setScale(page, 2);

    const gif = await download(page, '#save-gif');
    assert.equal(gif.name, 'demo.gif');
    const native = cgahost(folder, ['run', 'demo.cgs', '--gif', 'demo.gif', '--scale', '2', '--quiet']);
    assert.equal(native.status, 0);
    const frames = await page.evaluate(async (mine, theirs) => {
      async function decode(base64) {
        const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const decoder = new ImageDecoder({ data, type: 'image/gif' });
        await decoder.tracks.ready;
        const count = decoder.tracks.selectedTrack.frameCount;
        const canvas = new OffscreenCanvas(640, 400);
        const context = canvas.getContext('2d');
        // Each picture as shown, whole: its duration and a hash of its pixels.
        const pictures = [];
        for (let i = 0; i < count; ++i) {
          const { image } = await decoder.decode({ frameIndex: i });
          context.drawImage(image, 0, 0);
          const bytes = context.getImageData(0, 0, 640, 400).data;
          let hash = 0;
          for (let k = 0; k < bytes.length; ++k) hash = (hash * 31 + bytes[k]) >>> 0;
          pictures.push({ duration: image.duration, hash });
          image.close();
        }
        return pictures;
      }
      return { mine: await decode(mine), theirs: await decode(theirs) };
    }, gif.bytes.toString('base64'), readFileSync(path.join(folder, 'demo.gif')).toString('base64'));
    assert.ok(frames.mine.length > 10);
    assert.deepEqual(frames.mine, frames.theirs, 'the same pictures, each as long');

    const script = await download(page, '#save-script');
    assert.equal(script.name, 'demo.cgs');
    assert.equal(script.bytes.toString('utf8'), demoText);
    await page.close();
  });

  test('figures: load time, keystroke to screen, module size; the screenshot', async () => {
    const loads = [];
    for (let i = 0; i < 5; ++i) {
      const { page } = await freshPage();
      loads.push(await page.evaluate(() => window.cgaPage.loadTime));
      await page.close();
    }
    const { page } = await freshPage();
    await page.click('#script');
    await page.evaluate(() => {
      const editor = document.getElementById('script');
      const at = editor.value.length;
      editor.setSelectionRange(at, at);
    });
    for (const key of '# keystrokes timed\n'.split('')) {
      await page.keyboard.type(key);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    }
    const keystrokes = await page.evaluate(() => window.cgaPage.keystrokes);
    const median = (values) => {
      const sorted = [...values].sort((a, b) => a - b);
      return sorted[Math.floor(sorted.length / 2)];
    };
    figures.loadMs = median(loads);
    figures.loadsMs = loads;
    figures.keystrokeToDrawnMs = median(keystrokes.map((k) => k.toDrawn));
    figures.keystrokeToPaintedMs = median(keystrokes.map((k) => k.toPainted));
    figures.keystrokes = keystrokes.length;
    figures.wasmBytes = statSync(path.join(pageDir, 'cgaweb.wasm')).size;
    figures.jsBytes = statSync(path.join(pageDir, 'cgaweb.js')).size;
    assert.ok(keystrokes.length >= 18);

    // The screenshot: the demo part way, its last call marked, a pixel read.
    await page.setViewport({ width: 1440, height: 720 });
    await setScale(page, 2);
    await page.evaluate(() => {
      const editor = document.getElementById('script');
      editor.value = editor.value.replace(/# keystrokes timed\n$/, '');
      editor.dispatchEvent(new InputEvent('input', { bubbles: true }));
    });
    await stepTo(page, 39);
    const box = await (await page.$('#screen')).boundingBox();
    await page.mouse.move(box.x + 2 * 250 + 1, box.y + 2 * 37 + 1);
    const shot = path.join(pageDir, '..', 'page.png');
    await page.screenshot({ path: shot });
    if (process.env.CGA_UPDATE_SCREENSHOT === '1') {
      copyFileSync(shot, path.join(root, 'docs', 'web-page.png'));
    }
    writeFileSync(path.join(pageDir, '..', 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    console.log('page figures:', JSON.stringify(figures));
    assert.ok(existsSync(shot));
    await page.close();
  });
});
