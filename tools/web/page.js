// The page around the game: the keyboard, the save kept in the browser's storage (IndexedDB)
// so CONTINUE is offered after a reload, and the settings panel.
'use strict';

// Where the game writes its save when its data is installed read-only (HOME is /home/web_user).
const SAVEDIR = '/home/web_user/.local/share/orlena';
// Where the game reads its settings, which a browser player cannot write themselves.
const SETTINGSDIR = '/home/web_user/.config/orlena';
const status = document.getElementById('status');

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
// After any click the keys go back to the game.
const panel = document.getElementById('panel');
const fold = document.getElementById('settings');
const toGame = () => document.getElementById('screen').focus();
fold.addEventListener('click', () => {
  panel.hidden = !panel.hidden;
  fold.setAttribute('aria-expanded', String(!panel.hidden));
  toGame();
});
for (const name of Object.keys(SETTINGS)) {
  const select = document.getElementById(name);
  select.value = choice(name);
  select.addEventListener('change', () => { choose(name, select.value); toGame(); });
}
document.getElementById('restart').addEventListener('click', () => location.reload());

// The game's keys must not scroll the page or move the focus. (Sound: browsers keep it off
// until the user does something; Emscripten's OpenAL resumes it on the first key itself.)
const GAMEKEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Tab', 'Enter',
  'Escape', 'z', 'Z', 'h', 'H']);
window.addEventListener('keydown', (event) => {
  if (GAMEKEYS.has(event.key)) event.preventDefault();
}, true);

// Writes the save folder out to IndexedDB. Called once the game has printed that it saves:
// the callback runs when the game next yields to the browser, after the file is written.
function storeSave() {
  FS.syncfs(false, (err) => { if (err) console.error('orlena: the save was not stored: ' + err); });
}

var Module = {
  canvas: document.getElementById('screen'),
  // Locking the screen again keeps the game's pixels instead of reading the canvas back.
  screenIsReadOnly: true,
  arguments: [],
  print(line) {
    console.log(line);
    if (line.startsWith('SAVING AT STATE')) setTimeout(storeSave, 0);
  },
  printErr(line) { console.warn(line); },
  setStatus(text) { status.textContent = text ? 'Loading...' : ''; },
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
  onRuntimeInitialized() { Module.canvas.focus(); },
  onExit() { status.textContent = 'The game has ended. Reload the page to play again.'; },
};
window.addEventListener('pagehide', () => { if (typeof FS !== 'undefined') storeSave(); });
