// The page around the driver module (cgaweb.js): the module reads and runs
// scripts and traces with cgahost's own code and gives back the screen,
// the calls with what they printed, and the messages; this file only shows
// them and passes the user's input on.
'use strict';

(async () => {
  const $ = (id) => document.getElementById(id);
  const SCREEN_WIDTH = 320;
  const SCREEN_HEIGHT = 200;
  const CALLS_LISTED = 400;  // the calls list shows this many around the shown one

  const page = {
    ready: false,
    loadTime: null,       // ms from the start of navigation to the first screen drawn
    keystrokes: [],       // {toDrawn, toPainted}: ms from a key's input to the new screen
    mode: 'script',
    step: 0,
    made: 0,
    printed: '',          // what cgahost prints on standard output for the run
  };
  window.cgaPage = page;

  let cga;
  try {
    cga = await createCgaModule();
  } catch (error) {
    $('status').textContent = 'The driver module did not load: ' + error;
    $('status').classList.add('failed');
    return;
  }

  const editor = $('script');
  const operations = cga.operations();
  const operationByName = new Map(operations.map((op) => [op.name, op]));
  let opened = null;      // what the module read: {ok, messages, calls, script, lineOffset}
  let runResult = null;   // the last whole run: {loadText, calls, messages, made, step}
  let follow = true;      // the screen follows the last call as the script changes
  let traceName = null;

  // ---- operations and their reference --------------------------------
  for (const op of operations) {
    const option = document.createElement('option');
    option.value = op.name;
    option.textContent = `${String(op.slot).padStart(2)} ${op.name} ${op.arguments}`;
    option.title = op.reference;
    $('operations').append(option);
  }
  function showReference(name) {
    const op = operationByName.get(name);
    if (!op) return;
    $('operations').value = name;
    $('reference').textContent = op.reference;
  }
  $('operations').addEventListener('change', () => showReference($('operations').value));
  showReference('OpenDisplay');

  // ---- examples ------------------------------------------------------
  const examples = cga.examples();
  for (const example of examples) {
    const option = document.createElement('option');
    option.value = example.name;
    option.textContent = example.name;
    $('examples').append(option);
  }
  $('examples').addEventListener('change', () => {
    const example = examples.find((e) => e.name === $('examples').value);
    if (example) openScriptText(example.name, example.text);
  });

  // ---- the editor ----------------------------------------------------
  function editorLines() {
    return editor.value.split('\n');
  }

  // Marks the lines that messages name, in the gutter and behind the text.
  // Both hold only the lines in view, so that a long script or trace costs
  // them nothing.
  const LINE_HEIGHT = 18;  // as page.css sets it for the editor
  const EDITOR_PADDING = 4;
  let lineKinds = new Map();
  let lineCount = 1;

  function markLines(messages) {
    const offset = page.mode === 'trace' ? opened.lineOffset : 0;
    lineKinds = new Map();
    for (const m of messages) {
      if (m.line <= 0) continue;
      const row = m.line + offset;
      if (lineKinds.get(row) !== 'error') lineKinds.set(row, m.warning ? 'warning' : 'error');
    }
    lineCount = editor.value.split('\n').length;
    drawGutter();
  }

  function drawGutter() {
    const scrollTop = editor.scrollTop;
    const first = Math.floor(scrollTop / LINE_HEIGHT) + 1;
    const last = Math.min(lineCount, first + Math.ceil(editor.clientHeight / LINE_HEIGHT) + 1);
    const gutter = document.createDocumentFragment();
    const backdrop = document.createDocumentFragment();
    let plain = '';
    for (let row = first; row <= last; ++row) {
      const kind = lineKinds.get(row);
      if (!kind) {
        plain += row + '\n';
        continue;
      }
      gutter.append(plain);
      plain = '';
      const number = document.createElement('span');
      number.className = kind;
      number.dataset.line = row;
      number.textContent = row;
      gutter.append(number, '\n');
      const bar = document.createElement('span');
      bar.className = kind;
      bar.dataset.line = row;
      bar.style.top = `${EDITOR_PADDING + (row - 1) * LINE_HEIGHT - scrollTop}px`;
      backdrop.append(bar);
    }
    gutter.append(plain);
    $('gutter-lines').replaceChildren(gutter);
    $('gutter-lines').style.top = `${EDITOR_PADDING - (scrollTop % LINE_HEIGHT)}px`;
    $('backdrop').replaceChildren(backdrop);
  }

  function syncScroll() {
    drawGutter();
    showCurrentLine(false);
  }
  editor.addEventListener('scroll', syncScroll);

  // The line of the call whose screen is shown, behind the text; with
  // `reveal`, scrolled into view.
  function showCurrentLine(reveal) {
    const bar = $('current-line');
    if (!runResult || page.step === 0) {
      bar.hidden = true;
      return;
    }
    const row = runResult.calls[page.step - 1].line + (page.mode === 'trace' ? opened.lineOffset : 0);
    if (reveal) {
      const top = (row - 1) * LINE_HEIGHT;
      if (top < editor.scrollTop || top + LINE_HEIGHT > editor.scrollTop + editor.clientHeight) {
        editor.scrollTop = Math.max(0, top - 4 * LINE_HEIGHT);
        syncScroll();
      }
    }
    bar.hidden = false;
    bar.style.top = `${EDITOR_PADDING + (row - 1) * LINE_HEIGHT - editor.scrollTop}px`;
  }

  function goToLine(row) {
    const lines = editorLines();
    let at = 0;
    for (let i = 0; i < row - 1 && i < lines.length; ++i) at += lines[i].length + 1;
    editor.focus();
    editor.setSelectionRange(at, at + (lines[row - 1] || '').length);
    editor.scrollTop = Math.max(0, (row - 4) * LINE_HEIGHT);
    syncScroll();
  }

  const MESSAGES_LISTED = 200;  // the editor marks every line; the list shows this many

  function showMessages(messages) {
    const offset = page.mode === 'trace' ? opened.lineOffset : 0;
    const list = $('messages');
    list.replaceChildren();
    for (const m of messages.slice(0, MESSAGES_LISTED)) {
      const item = document.createElement('li');
      item.className = m.warning ? 'warning' : 'error';
      item.textContent = m.text;
      if (m.line > 0) {
        item.dataset.line = m.line + offset;
        item.addEventListener('click', () => goToLine(m.line + offset));
      }
      list.append(item);
    }
    if (messages.length > MESSAGES_LISTED) {
      const more = document.createElement('li');
      more.textContent = `… and ${messages.length - MESSAGES_LISTED} more`;
      list.append(more);
    }
    markLines(messages);
  }

  // The operation of the line the caret is on, in the reference panel.
  function showCaretOperation() {
    const before = editor.value.slice(0, editor.selectionStart);
    const row = before.split('\n').length;
    const name = cga.operationOnLine(editorLines()[row - 1] || '');
    if (name) showReference(name);
  }
  editor.addEventListener('click', showCaretOperation);
  editor.addEventListener('keyup', showCaretOperation);

  // ---- reading and running ---------------------------------------------
  function scriptName() {
    return $('script-name').value.trim() || 'script.cgs';
  }

  function setMode(mode) {
    page.mode = mode;
    editor.readOnly = mode === 'trace';
    $('trace-banner').hidden = mode !== 'trace';
  }

  function openScriptText(name, text) {
    setMode('script');
    $('script-name').value = name;
    editor.value = text;
    editor.scrollTop = 0;
    follow = true;
    readScript();
  }

  // Reads the editor's script and runs it whole; the screen shows the
  // last call, or the step the user chose.
  function readScript() {
    opened = cga.openScript(scriptName(), editor.value);
    runAll();
  }

  function runAll() {
    if (!opened.ok) {
      runResult = null;
      page.made = 0;
      page.step = 0;
      showMessages(opened.messages);
      $('status').textContent = opened.messages.length === 1
        ? opened.messages[0].text
        : `${opened.messages.length} bad lines: nothing runs until they are mended`;
      $('status').classList.add('failed');
      listCalls();
      updateStepper();
      showCurrentLine(false);
      return;
    }
    const wanted = follow ? opened.calls : Math.min(page.step, opened.calls);
    runResult = cga.run(wanted, true);
    page.made = runResult.made;
    page.step = runResult.step;
    page.printed = runResult.loadText + runResult.calls.map((c) => c.printed).join('');
    follow = page.step === page.made;
    showMessages(opened.messages.concat(runResult.messages));
    const failure = runResult.messages.find((m) => !m.warning);
    $('status').textContent = failure ? failure.text : `${runResult.made} calls ran`;
    $('status').classList.toggle('failed', Boolean(failure));
    listCalls();
    updateStepper();
    showCurrentLine(false);
    draw();
  }

  function showStep(step) {
    if (!runResult) return;
    step = Math.max(0, Math.min(step, page.made));
    const r = cga.run(step, false);
    page.step = r.step;
    if (page.step > 0) showReference(runResult.calls[page.step - 1].name);
    follow = page.step === page.made;
    listCalls();
    updateStepper();
    showCurrentLine(true);
    draw();
  }

  editor.addEventListener('input', (event) => {
    if (page.mode !== 'script') return;
    const inputAt = event.timeStamp;
    readScript();
    const drawnAt = performance.now();
    requestAnimationFrame(() => {
      const paintedAt = performance.now();
      page.keystrokes.push({ toDrawn: drawnAt - inputAt, toPainted: paintedAt - inputAt });
    });
  });
  $('script-name').addEventListener('change', () => {
    if (page.mode === 'script') readScript();
  });

  // ---- the calls list and the stepper ----------------------------------
  function callLabel(call, number) {
    const where = page.mode === 'trace' ? `call ${call.line}` : `line ${call.line}`;
    return { where, name: call.name, number };
  }

  // One item a call; an item whose call printed and warned the same as
  // before stays as it is.
  function callItem(call, i) {
    const item = document.createElement('li');
    item.value = i + 1;
    item.dataset.step = i + 1;
    const op = operationByName.get(call.name);
    if (op) item.title = op.reference;
    const where = document.createElement('span');
    where.className = 'line';
    where.textContent = callLabel(call, i + 1).where + ' ';
    item.append(where, call.name);
    if (call.printed) {
      const printed = document.createElement('div');
      printed.className = 'printed';
      printed.textContent = call.printed.trimEnd();
      item.append(printed);
    }
    for (const text of call.warnings.concat(call.error ? [call.error] : [])) {
      const note = document.createElement('div');
      note.className = text === call.error ? 'error' : 'warning';
      note.textContent = text;
      item.append(note);
    }
    item.addEventListener('click', () => showStep(i + 1));
    return item;
  }

  let listStart = 0;  // the first call listed, counted from 0

  function listCalls() {
    const list = $('calls');
    $('call-count').textContent = runResult ? `(${runResult.made} made)` : '';
    const total = runResult ? runResult.calls.length : 0;
    const shown = Math.max(0, page.step - 1);
    const margin = CALLS_LISTED / 8;
    if (shown < listStart + margin || shown >= listStart + CALLS_LISTED - margin) {
      listStart = shown - CALLS_LISTED / 2;
    }
    listStart = Math.max(0, Math.min(listStart, total - CALLS_LISTED));
    const calls = runResult ? runResult.calls.slice(listStart, listStart + CALLS_LISTED) : [];
    const wanted = [];
    if (runResult?.loadText && listStart === 0) wanted.push({ key: 'load', text: 'at load: ' + runResult.loadText.trimEnd() });
    if (listStart > 0) wanted.push({ key: `before ${listStart}`, text: `… ${listStart} calls before` });
    calls.forEach((call, i) => wanted.push({ key: JSON.stringify([page.mode, listStart + i, call]), call, i: listStart + i }));
    const after = total - listStart - calls.length;
    if (after > 0) wanted.push({ key: `after ${after}`, text: `… ${after} calls after` });
    const items = [...list.children];
    wanted.forEach((want, at) => {
      if (items[at]?.dataset.key === want.key) return;
      let item;
      if (want.call) {
        item = callItem(want.call, want.i);
      } else {
        item = document.createElement('li');
        item.className = 'more';
        item.textContent = want.text;
      }
      item.dataset.key = want.key;
      if (items[at]) items[at].replaceWith(item); else list.append(item);
    });
    for (const extra of items.slice(wanted.length)) extra.remove();
  }

  // Brings the current call into the list's view, reading the layout only
  // once the page is drawn.
  function scrollIntoList(item) {
    requestAnimationFrame(() => {
      const list = $('calls');
      const top = item.offsetTop;
      if (top < list.scrollTop) list.scrollTop = top;
      else if (top + item.offsetHeight > list.scrollTop + list.clientHeight) {
        list.scrollTop = top + item.offsetHeight - list.clientHeight;
      }
    });
  }

  function updateStepper() {
    const slider = $('step');
    slider.max = page.made;
    slider.value = page.step;
    for (const item of $('calls').querySelectorAll('li[data-step]')) {
      const n = Number(item.dataset.step);
      item.classList.toggle('current', n === page.step);
      item.classList.toggle('after', n > page.step);
    }
    const current = $('calls').querySelector('li.current');
    if (current) scrollIntoList(current);
    let text;
    if (!runResult) {
      text = 'Nothing runs until the bad lines are mended: the screen is the last run\'s.';
    } else if (page.step === 0) {
      text = `After the driver's load, before the first of ${page.made} calls`;
    } else {
      const call = runResult.calls[page.step - 1];
      const label = callLabel(call, page.step);
      text = `After call ${page.step} of ${page.made} (${label.where}): ${call.name}`;
      if (call.printed) text += '\n' + call.printed.trimEnd();
    }
    $('step-text').textContent = text;
  }

  $('step').addEventListener('input', () => showStep(Number($('step').value)));
  $('first').addEventListener('click', () => showStep(0));
  $('back').addEventListener('click', () => showStep(page.step - 1));
  $('forward').addEventListener('click', () => showStep(page.step + 1));
  $('last').addEventListener('click', () => showStep(page.made));

  // ---- the screen ------------------------------------------------------
  const screen = $('screen');
  const marks = $('marks');

  function scale() {
    return Number($('scale').value);
  }

  // The screen at 1x, enlarged pixel by pixel onto the shown canvas.
  const plain = document.createElement('canvas');
  plain.width = SCREEN_WIDTH;
  plain.height = SCREEN_HEIGHT;

  function draw() {
    const s = scale();
    const picture = cga.picture($('colours').value);
    for (const canvas of [screen, marks]) {
      if (canvas.width !== SCREEN_WIDTH * s) canvas.width = SCREEN_WIDTH * s;
      if (canvas.height !== SCREEN_HEIGHT * s) canvas.height = SCREEN_HEIGHT * s;
    }
    const pixels = new Uint8ClampedArray(picture.rgba.buffer);
    plain.getContext('2d').putImageData(new ImageData(pixels, picture.width, picture.height), 0, 0);
    const context = screen.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(plain, 0, 0, screen.width, screen.height);
    drawMarks();
  }

  // Each pixel the shown call changed, and the rectangle around them all.
  function drawMarks() {
    const s = scale();
    const context = marks.getContext('2d');
    context.clearRect(0, 0, marks.width, marks.height);
    if (!$('mark').checked || page.step === 0 || !runResult) return;
    const changes = cga.changes();
    if (changes.count === 0) return;
    let left = SCREEN_WIDTH, right = -1, top = SCREEN_HEIGHT, bottom = -1;
    context.fillStyle = 'rgba(255, 0, 255, 0.45)';
    for (let y = 0; y < SCREEN_HEIGHT; ++y) {
      for (let x = 0; x < SCREEN_WIDTH; ++x) {
        if (!changes.mask[y * SCREEN_WIDTH + x]) continue;
        context.fillRect(x * s, y * s, s, s);
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
    }
    context.strokeStyle = '#ff00ff';
    context.setLineDash([4, 3]);
    context.lineWidth = 1;
    context.strokeRect(left * s - 1.5, top * s - 1.5, (right - left + 1) * s + 3, (bottom - top + 1) * s + 3);
  }

  $('scale').addEventListener('change', draw);
  $('colours').addEventListener('change', draw);
  $('mark').addEventListener('change', drawMarks);

  screen.addEventListener('mousemove', (event) => {
    const s = scale();
    const x = Math.floor(event.offsetX / s);
    const y = Math.floor(event.offsetY / s);
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    const p = cga.pixel(x, y);
    const world = p.factor === 1
      ? `${p.worldX}, ${p.worldY}`
      : `${p.worldX}..${p.worldX + p.factor - 1}, ${p.worldY}..${p.worldY + p.factor - 1} (factor ${p.factor})`;
    $('pixel').textContent = `device x ${x}, y ${y}: value ${p.value}; world ${world}` +
      (p.inClipWindow ? '' : ', outside the clip window');
  });
  screen.addEventListener('mouseleave', () => { $('pixel').innerHTML = '&nbsp;'; });

  // ---- files -----------------------------------------------------------
  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function baseName() {
    const name = page.mode === 'trace' ? traceName : scriptName();
    return name.replace(/\.[^.]*$/, '') || 'screen';
  }

  function saveFile(made, name, type) {
    if (made.error) {
      $('status').textContent = made.error;
      $('status').classList.add('failed');
      return;
    }
    download(made.bytes, name, type);
  }

  $('save-script').addEventListener('click', () => {
    const name = page.mode === 'trace' ? baseName() + '.cgs' : scriptName();
    download(new TextEncoder().encode(editor.value), name.endsWith('.cgs') ? name : name + '.cgs',
             'text/plain');
  });
  $('save-png').addEventListener('click', () => {
    if (!runResult) return;
    const suffix = page.step === page.made ? '' : `-call${page.step}`;
    saveFile(cga.png(scale(), $('colours').value), baseName() + suffix + '.png', 'image/png');
  });
  $('save-gif').addEventListener('click', () => {
    if (!runResult) return;
    saveFile(cga.gif(scale(), $('colours').value), baseName() + '.gif', 'image/gif');
  });

  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!cga.isTrace(bytes)) {
      openScriptText(file.name, new TextDecoder().decode(bytes));
      return;
    }
    const trace = cga.openTrace(file.name, bytes);
    if (!trace.ok) {
      $('status').textContent = trace.messages.map((m) => m.text).join('\n');
      $('status').classList.add('failed');
      return;
    }
    traceName = file.name;
    opened = trace;
    setMode('trace');
    editor.value = trace.script;
    editor.scrollTop = 0;
    $('trace-text').textContent = `Trace ${file.name}: ${trace.calls} calls, replayed as cgahost replay makes them`;
    follow = true;
    runAll();
  }

  $('open-file').addEventListener('change', () => {
    const file = $('open-file').files[0];
    if (file) openFile(file);
    $('open-file').value = '';
  });
  $('edit-trace').addEventListener('click', () => {
    openScriptText(baseName() + '.cgs', editor.value);
  });

  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.target === document.documentElement || !event.relatedTarget) {
      document.body.classList.remove('dropping');
    }
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (file) openFile(file);
  });

  // ---- start -----------------------------------------------------------
  const demo = examples[0];
  openScriptText(demo ? demo.name : 'script.cgs', demo ? demo.text : '');
  requestAnimationFrame(() => {
    page.loadTime = performance.now();
    page.ready = true;
    document.body.dataset.ready = 'true';
  });
})();
