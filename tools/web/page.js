// The page around the game: the keyboard, and the save kept in the browser's storage
// (IndexedDB) so CONTINUE is offered after a reload.
'use strict';

// Where the game writes its save when its data is installed read-only (HOME is /home/web_user).
const SAVEDIR = '/home/web_user/.local/share/orlena';
const status = document.getElementById('status');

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
