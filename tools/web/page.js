// The page around the game: which keys reach it, the touch controls, the loading bar, the save
// kept in the browser's storage (IndexedDB) so CONTINUE is offered after a reload, the
// settings panel, and the service worker that lets the game start offline.
'use strict';

// Where the game writes its save when its data is installed read-only (HOME is /home/web_user).
const SAVEDIR = '/home/web_user/.local/share/orlena';
// Where the game reads its settings, which a browser player cannot write themselves.
const SETTINGSDIR = '/home/web_user/.config/orlena';
const canvas = document.getElementById('screen');
const statustext = document.getElementById('statustext');
const progress = document.getElementById('progress');
const fill = document.getElementById('fill');

// The settings the panel offers and the only values it writes; a choice is kept in
// localStorage as orlena.NAME, and no choice leaves the game's own.
const SETTINGS = {
  text_speed: ['slow', 'normal', 'fast', 'instant'],
  captions: ['on', 'off'],
  read_aloud: ['on', 'off'],
};

// The stored choice for name, or '' when there is none or it is not one of the values.
function choice(name) {
  let value = null;
  try { value = localStorage.getItem('orlena.' + name); } catch (e) { /* storage is off */ }
  return SETTINGS[name].includes(value) ? value : '';
}

function choose(name, value) {
  try {
    if (SETTINGS[name].includes(value)) localStorage.setItem('orlena.' + name, value);
    else localStorage.removeItem('orlena.' + name);
  } catch (e) { console.warn('orlena: the setting could not be kept: ' + e); }
}

// settings.ini from the stored choices, or '' when nothing is chosen.
function settingsfile() {
  return Object.keys(SETTINGS).filter(choice).map((name) => `${name} = ${choice(name)}\n`).join('');
}

// The panel shows the stored choices; a change is kept at once and read at the next start.
// The panel is worked like any page: by mouse, or by keyboard with Tab, Enter, Space and the
// arrows, and the picture takes the keys again when clicked or tabbed to.
const panel = document.getElementById('panel');
const fold = document.getElementById('settings');
fold.addEventListener('click', () => {
  panel.hidden = !panel.hidden;
  fold.setAttribute('aria-expanded', String(!panel.hidden));
});
for (const name of Object.keys(SETTINGS)) {
  const select = document.getElementById(name);
  select.value = choice(name);
  select.addEventListener('change', () => choose(name, select.value));
}
document.getElementById('restart').addEventListener('click', () => location.reload());

// ---- Keys -------------------------------------------------------------------------------
// The game listens on the canvas alone (keyboardListeningElement), so it takes keys only while
// the canvas has the focus; everywhere else they work the page. Before the game sees a key:
// a held key's repeats are dropped, as a native window does, so a held Escape leaves a scene
// once and a held arrow moves the menu once; Shift+Tab leaves the picture for the page's
// controls (Tab alone is the map); and the keys the game took are let go when the focus leaves.
const GAMEKEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Tab', 'Enter',
  'Escape', 'z', 'Z', 'h', 'H']);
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

// A device with neither a keyboard in use nor touch is told what the game needs when the
// picture is clicked and nothing follows.
const HOWTOPLAY = 'Orlena is played with a keyboard (arrows walk, z acts, Tab shows the map, ' +
  'h the history, Escape goes back) or on a touch screen.';
canvas.addEventListener('click', () => {
  if (matchMedia('(pointer: coarse)').matches) return;
  setTimeout(() => { if (!keyboardused && started) statustext.textContent = HOWTOPLAY; }, 3000);
});

// ---- The save -----------------------------------------------------------------------------
// Writes the save folder out to IndexedDB. Called once the game has printed that it saves:
// the callback runs when the game next yields to the browser, after the file is written.
function storeSave() {
  FS.syncfs(false, (err) => { if (err) console.error('orlena: the save was not stored: ' + err); });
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
    if (line.startsWith('SAVING AT STATE')) setTimeout(storeSave, 0);
  },
  printErr(line) { console.warn(line); },
  setStatus: showstatus,
  preRun: [() => {
    // The game picks its language from LANGUAGE as on a desktop: here the browser's own list.
    if (typeof ENV !== 'undefined')
      ENV.LANGUAGE = (navigator.languages || [navigator.language || 'en']).join(':');
    const ini = settingsfile();
    if (ini) {
      FS.mkdirTree(SETTINGSDIR);
      FS.writeFile(SETTINGSDIR + '/settings.ini', ini);
    }
    FS.mkdirTree(SAVEDIR);
    FS.mount(FS.filesystems.IDBFS, {}, SAVEDIR);
    addRunDependency('save');
    FS.syncfs(true, (err) => {
      if (err) console.error('orlena: the stored save could not be read: ' + err);
      removeRunDependency('save');
    });
  }],
  onRuntimeInitialized() {
    started = true;
    showstatus('');
    canvas.focus();
  },
  onExit() { statustext.textContent = 'The game has ended. Reload the page to play again.'; },
};
window.addEventListener('pagehide', () => { if (typeof FS !== 'undefined') storeSave(); });

// After the first visit the game's files are kept by the service worker, so it starts offline.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn('orlena: no offline copy: ' + e));
}
