// The page around the game: which keys reach it, the touch controls, the loading bar and the
// music streamed in after the start, the save and settings kept in the browser's storage
// (IndexedDB) so they outlast a reload, and the service worker that lets the game start offline.
'use strict';

// Where the game writes its save when its data is installed read-only (HOME is /home/web_user).
const SAVEDIR = '/home/web_user/.local/share/orlena';
// Where the game keeps its settings.ini, written by its settings screen.
const SETTINGSDIR = '/home/web_user/.config/orlena';
const canvas = document.getElementById('screen');
const statustext = document.getElementById('statustext');
const progress = document.getElementById('progress');
const fill = document.getElementById('fill');

// The page's own control: full screen, which the game's settings screen cannot do in a page.
// The game's settings (F1) are its settings.ini, kept in the browser's storage like the save.
const fullscreen = document.getElementById('fullscreen');
fullscreen.hidden = !document.fullscreenEnabled;
fullscreen.addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch((e) => console.warn('orlena: no full screen: ' + e));
});
document.addEventListener('fullscreenchange', () => {
  fullscreen.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
});

// ---- Keys -------------------------------------------------------------------------------
// The game listens on the canvas alone (keyboardListeningElement), so it takes keys only while
// the canvas has the focus; everywhere else they work the page. Before the game sees a key:
// a held key's repeats are dropped, as a native window does, so a held Escape leaves a scene
// once and a held arrow moves the menu once; Shift+Tab leaves the picture for the page's
// controls (Tab alone is the map); and the keys the game took are let go when the focus leaves.
// F1 is the game's settings screen, not the browser's help.
const GAMEKEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Tab', 'Enter',
  'Escape', 'z', 'Z', 'h', 'H', 'F1']);
const held = new Map();  // keyCode -> the key's name, for keys down on the canvas
let keyboardused = false;
window.addEventListener('keydown', (event) => {
  if (event.target !== canvas) return;
  keyboardused = true;
  if (event.repeat || (event.key === 'Tab' && event.shiftKey)) {
    event.stopImmediatePropagation();
    if (event.repeat && GAMEKEYS.has(event.key)) event.preventDefault();
    return;
  }
  held.set(event.keyCode, event.key);
  if (GAMEKEYS.has(event.key)) event.preventDefault();
}, true);
window.addEventListener('keyup', (event) => {
  if (event.target === canvas) held.delete(event.keyCode);
}, true);

// A key event the game reads as the real one: it reads keyCode (and location), which a
// constructed event does not carry.
function sendkey(type, keyCode, key) {
  const event = new KeyboardEvent(type, { key, bubbles: true, cancelable: true });
  Object.defineProperty(event, 'keyCode', { value: keyCode });
  Object.defineProperty(event, 'which', { value: keyCode });
  canvas.dispatchEvent(event);
}

const away = document.getElementById('away');
let started = false;
canvas.addEventListener('blur', () => {
  for (const [keyCode, key] of held) sendkey('keyup', keyCode, key);
  held.clear();
  away.hidden = !started;
});
canvas.addEventListener('focus', () => { away.hidden = true; });
// A click on the picture gives it the keys (a canvas is not focused by a click of its own).
canvas.addEventListener('pointerdown', () => canvas.focus());

// ---- Touch controls -----------------------------------------------------------------------
// Each button holds its key while a finger is on it, like a key held on a keyboard. The game
// looks at its held keys once a frame, so a quick tap is held for a few frames at least.
const KEYCODES = { ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, z: 90, Tab: 9,
  h: 72, Escape: 27 };
const SHORTESTHOLD = 100;  // ms: three frames of the game's 30 a second
for (const button of document.querySelectorAll('#touch button')) {
  const key = button.dataset.key;
  let down = false;
  let pressedat = 0;
  let letgo = null;
  const up = () => {
    letgo = null;
    button.classList.remove('held');
    sendkey('keyup', KEYCODES[key], key);
  };
  const press = (event) => {
    event.preventDefault();
    if (down) return;
    down = true;
    button.classList.add('held');
    canvas.focus({ preventScroll: true });
    if (letgo) {  // pressed again within the shortest hold: one long press
      clearTimeout(letgo);
      letgo = null;
    } else {
      sendkey('keydown', KEYCODES[key], key);
      pressedat = performance.now();
    }
  };
  const release = (event) => {
    event.preventDefault();
    if (!down) return;
    down = false;
    letgo = setTimeout(up, Math.max(0, pressedat + SHORTESTHOLD - performance.now()));
  };
  button.addEventListener('pointerdown', press);
  button.addEventListener('pointerup', release);
  button.addEventListener('pointercancel', release);
  button.addEventListener('pointerleave', release);
  button.addEventListener('contextmenu', (event) => event.preventDefault());
}

// ---- Status and loading -------------------------------------------------------------------
function megabytes(bytes) { return (bytes / 1e6).toFixed(1); }

// Emscripten reports "Downloading data... (received/total)" while the data package arrives.
function showstatus(text) {
  const bytes = /\((\d+)\/(\d+)\)/.exec(text || '');
  if (bytes && Number(bytes[2]) > 0) {
    const [got, all] = [Number(bytes[1]), Number(bytes[2])];
    statustext.textContent = `Loading: ${megabytes(got)} of ${megabytes(all)} MB`;
    fill.style.width = `${Math.min(100, (100 * got) / all)}%`;
    progress.setAttribute('aria-valuenow', String(Math.round((100 * got) / all)));
    progress.hidden = false;
  } else if (text) {
    statustext.textContent = 'Loading...';
  } else {
    statustext.textContent = '';
    progress.hidden = true;
  }
}

// ---- The music, streamed in after the start ---------------------------------------------------
// late.json lists the files that come after the first package, in the order the story plays
// them. Each is fetched in turn and put in the game's file system whole; the game asks whether
// a file is still arriving, and waits for one it needs before its turn (which is then fetched
// at once). The bar above the picture says how far it is; while the game waits, so does the
// loading bar over the picture.
const soundline = document.getElementById('soundline');
const late = { dir: '', queue: [], pending: new Set(), inflight: new Set(), size: new Map(),
  got: new Map(), all: 0, wanted: '' };
function latebytes() { let n = 0; for (const v of late.got.values()) n += v; return n; }
function showlate() {
  const got = latebytes();
  const text = `${megabytes(got)} of ${megabytes(late.all)} MB`;
  soundline.hidden = late.pending.size === 0;
  soundline.textContent = `Music arriving: ${text}`;
  if (late.wanted && late.pending.has(late.wanted)) {
    statustext.textContent = `Waiting for the music: ${text}` + (late.failing ? ' (no connection yet)' : '');
    fill.style.width = `${Math.min(100, (100 * got) / late.all)}%`;
    progress.setAttribute('aria-valuenow', String(Math.round((100 * got) / late.all)));
    progress.hidden = false;
  } else if (late.wanted) {
    late.wanted = '';
    showstatus('');
  }
}
async function fetchlate(name) {
  late.inflight.add(name);
  try {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      late.got.set(name, Math.min(length, late.size.get(name)));
      showlate();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    const path = `${late.dir}/${name}`;
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, bytes);  // whole, in one step: the game never sees half a file
    late.got.set(name, late.size.get(name));
    late.pending.delete(path);
    late.failing = false;
  } catch (e) {
    late.got.set(name, 0);
    late.failing = true;
    console.warn('orlena: the music did not arrive, trying again: ' + e);
    await new Promise((r) => setTimeout(r, 3000));
    late.queue.unshift(name);
  } finally {
    late.inflight.delete(name);
    showlate();
  }
}
async function latenext() {
  while (late.queue.length) {
    const name = late.queue.shift();
    if (!late.inflight.has(name) && late.pending.has(`${late.dir}/${name}`)) await fetchlate(name);
  }
  if (late.pending.size === 0) keepoffline();
}
// Started before the game: the list is part of what the game needs to know at start-up.
function latestart() {
  addRunDependency('late');
  fetch('late.json').then((r) => r.json()).then((list) => {
    late.dir = list.dir;
    for (const { name, size } of list.files) {
      late.queue.push(name);
      late.pending.add(`${late.dir}/${name}`);
      late.size.set(name, size);
      late.all += size;
    }
  }).catch((e) => console.error('orlena: no list of the music: ' + e)).finally(() => removeRunDependency('late'));
}

// A device with neither a keyboard in use nor touch is told what the game needs when the
// picture is clicked and nothing follows.
const HOWTOPLAY = 'Orlena is played with a keyboard (arrows walk, z acts, Tab shows the map, ' +
  'h the history, Escape goes back) or on a touch screen.';
canvas.addEventListener('click', () => {
  if (matchMedia('(pointer: coarse)').matches) return;
  setTimeout(() => { if (!keyboardused && started) statustext.textContent = HOWTOPLAY; }, 3000);
});

// ---- The save and the settings -------------------------------------------------------------
// The game writes both as a new file renamed over the old one; each such rename into their
// folders is written out to IndexedDB once the game next yields to the browser.
function store() {
  FS.syncfs(false, (err) => { if (err) console.error('orlena: the save or settings were not stored: ' + err); });
}
let storing = false;
function watchwrites() {
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (!storing && (to.startsWith(SAVEDIR + '/') || to.startsWith(SETTINGSDIR + '/'))) {
      storing = true;
      setTimeout(() => { storing = false; store(); }, 0);
    }
    return result;
  };
}

// The settings the page's old panel kept in localStorage become the game's settings.ini once.
function oldchoices() {
  const names = { text_speed: ['slow', 'normal', 'fast', 'instant'], captions: ['on', 'off'],
    read_aloud: ['on', 'off'] };
  let lines = '';
  try {
    for (const [name, values] of Object.entries(names)) {
      const value = localStorage.getItem('orlena.' + name);
      if (values.includes(value)) lines += `${name} = ${value}\n`;
      localStorage.removeItem('orlena.' + name);
    }
  } catch (e) { /* storage is off */ }
  return lines;
}

// The game counts its textures as it loads them, one number a line: that count is for a
// terminal, not the browser's console.
let texturecount = 0;

var Module = {
  canvas,
  keyboardListeningElement: canvas,
  // Locking the screen again keeps the game's pixels instead of reading the canvas back.
  screenIsReadOnly: true,
  arguments: [],
  print(line) {
    if (texturecount >= 0 && line === String(texturecount)) {
      texturecount++;
      return;
    }
    texturecount = -1;
    console.log(line);
  },
  printErr(line) { console.warn(line); },
  setStatus: showstatus,
  preRun: [() => {
    // The game picks its language from LANGUAGE as on a desktop: here the browser's own list.
    if (typeof ENV !== 'undefined')
      ENV.LANGUAGE = (navigator.languages || [navigator.language || 'en']).join(':');
    FS.mkdirTree(SAVEDIR);
    FS.mkdirTree(SETTINGSDIR);
    FS.mount(FS.filesystems.IDBFS, {}, SAVEDIR);
    FS.mount(FS.filesystems.IDBFS, {}, SETTINGSDIR);
    addRunDependency('save');
    FS.syncfs(true, (err) => {
      if (err) console.error('orlena: the stored save or settings could not be read: ' + err);
      const ini = SETTINGSDIR + '/settings.ini';
      const old = oldchoices();
      if (old && !FS.analyzePath(ini).exists) {
        FS.writeFile(ini, old);
        store();
      }
      watchwrites();
      removeRunDependency('save');
    });
    latestart();
  }],
  onRuntimeInitialized() {
    started = true;
    showstatus('');
    canvas.focus();
    latenext();
  },
  // The game's questions about the music still arriving (above).
  dataArriving: (path) => late.pending.has(path),
  dataWanted(path) {
    late.wanted = path;
    const name = path.slice(late.dir.length + 1);
    if (!late.inflight.has(name)) fetchlate(name);
    showlate();
  },
  onExit() { statustext.textContent = 'The game has ended. Reload the page to play again.'; },
};
window.addEventListener('pagehide', () => { if (typeof FS !== 'undefined') store(); });

// Once everything has arrived, the service worker keeps a copy of the game's files, so it
// starts offline after this visit. Not before: its copy would compete with the first load.
function keepoffline() {
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('orlena: no offline copy: ' + e));
  }
}
