// Plays the browser build in headless Chromium and checks it against the native game.
// Usage: node browser-test.mjs URL TITLE2.png TITLE3.png OPENING.png
// TITLE2/TITLE3: the native title screen with START / with CONTINUE (snapshot --title 2|3);
// OPENING: the native view where a new game begins (snapshot 9.5 65.5 0 --state 1 --frames 1).
import { launchchromium } from './chromium.mjs';
import { boxShown, canvasPixels as pixelsOf, checker, differing, pngPixels as pngOf, sleep, until } from './pagetools.mjs';

const [url, title2png, title3png, openingpng] = process.argv.slice(2);
if (!url || !openingpng) {
  console.error('usage: node browser-test.mjs URL TITLE2.png TITLE3.png OPENING.png');
  process.exit(2);
}
const SAVEFILE = '/home/web_user/.local/share/orlena/save.dat';
const SETTINGSFILE = '/home/web_user/.config/orlena/settings.ini';
const FIRSTBOX = 'So this is where he brought her.';  // a new game's first box, Jeff's
const JEFF = { pitch: 48, rate: 165 };  // his voice's row: pitch 0..100, words a minute
const { browser, close } = await launchchromium();
const page = await browser.newPage();
await page.setViewport({ width: 800, height: 600 });
// Every AudioContext the page makes is kept where the checks can see it.
await page.evaluateOnNewDocument(() => {
  const Real = window.AudioContext;
  window.audioContexts = [];
  window.AudioContext = class extends Real {
    constructor(...a) { super(...a); window.audioContexts.push(this); }
  };
  // The browser's speech replaced by a recorder of what the page asks it to say.
  window.spoken = [];
  window.SpeechSynthesisUtterance = class {
    constructor(text) { Object.assign(this, { text, lang: '', pitch: 1, rate: 1, volume: 1 }); }
  };
  const recorder = {
    speaking: false, pending: false, paused: false,
    speak(u) { window.spoken.push({ text: u.text, pitch: u.pitch, rate: u.rate }); },
    cancel() {}, pause() {}, resume() {}, getVoices() { return []; },
    addEventListener() {}, removeEventListener() {},
  };
  Object.defineProperty(window, 'speechSynthesis', { value: recorder, configurable: true });
});

let printed = [];
const pageErrors = [];
page.on('console', (m) => printed.push(m.text()));
page.on('pageerror', (e) => pageErrors.push(String(e)));

const tally = checker();
const { check } = tally;
const canvasPixels = () => pixelsOf(page);
const pngPixels = (file) => pngOf(page, file);
// Whether the game has ended (the page says so).
const ended = () => page.evaluate(() => document.getElementById('statustext').textContent.includes('has ended'));

// The value the game printed after CONTINUESTATE (blank lines between), or null.
function continueState() {
  const i = printed.indexOf('CONTINUESTATE');
  if (i < 0) return null;
  const value = printed.slice(i + 1).find((l) => l.trim() !== '');
  return value === undefined ? null : Number(value);
}

// Loads the page and waits until the canvas shows `want` exactly; returns the differing count.
async function loadTitle(want, load) {
  printed = [];
  const start = Date.now();
  await load();
  let last = -1;
  const same = await until(async () => {
    if (continueState() === null) return false;
    last = differing(await canvasPixels(), want);
    return last === 0;
  }, 60);
  return { same: !!same, last, ms: Date.now() - start };
}

const title2 = await pngPixels(title2png);
const title3 = await pngPixels(title3png);
const opening = await pngPixels(openingpng);
const WORLDROWS = [48, 430];  // between the prompt bar and the box: the world alone
await page.goto('about:blank');

// 1. A fresh browser: the title with START, pixel for pixel the native one.
let r = await loadTitle(title2, () => page.goto(url, { waitUntil: 'load' }));
check('title frame equals the native title', r.same && continueState() === 0,
  `${r.last} pixels differ, continue state ${continueState()}`);
console.log(`time to the title: ${r.ms} ms`);

// 2. Sound waits for the first key, as browsers want, and runs from it on.
const soundStates = () => page.evaluate(() => audioContexts.map((c) => c.state).join(','));
const before = await soundStates();
await page.keyboard.press('ArrowDown');
const after = await until(async () => {
  const s = await soundStates();
  return s !== '' && s.split(',').every((v) => v === 'running') ? s : null;
}, 10);
check('sound starts with the first key', before !== '' && !before.includes('running') && after,
  `before the key: ${before || 'no sound'}, after: ${await soundStates()}`);

// 3. START begins a new game; after the opening's first steps its first text box shows over
// the view the native game shows there.
await page.keyboard.press('ArrowUp');
await page.keyboard.press('z');
const box = await until(async () => {
  const p = await canvasPixels();
  return boxShown(p) && differing(p, opening, ...WORLDROWS) === 0;
}, 60);
const worlddiff = differing(await canvasPixels(), opening, ...WORLDROWS);
check('a new game reaches the opening\'s first text box', box && printed.includes('SAVING AT STATE 1'),
  `box ${!!box}, ${worlddiff} pixels of the view differ from the native one, printed: ` +
  `${printed.filter((l) => l.startsWith('SAVING')).join(', ') || 'no save'}`);

// 4. The save the game wrote lives in the browser's storage: after a reload the title knows
// it. Then a chapter's save is put there and the title offers CONTINUE.
r = await loadTitle(title2, () => page.reload({ waitUntil: 'load' }));
const kept = continueState();
await page.evaluate((file) => new Promise((done, fail) => {
  FS.writeFile(file, '200');
  FS.syncfs(false, (err) => (err ? fail(String(err)) : done()));
}), SAVEFILE);
r = await loadTitle(title3, () => page.reload({ waitUntil: 'load' }));
check('after a reload the title offers CONTINUE', kept === 1 && r.same && continueState() === 200,
  `kept save ${kept}, seeded save read as ${continueState()}, ${r.last} pixels differ from the native title`);

// 4a. A held key is one press, as in a native window: the browser repeats it about 14 times a
// second. Down held through 4 repeats moves the three-item menu once, to CONTINUE (as 5
// presses it would reach QUIT, and 3 or 6 NEW GAME, which saves state 1).
const hold = async (key, repeats) => {
  await page.keyboard.down(key);
  for (let i = 0; i < repeats; i++) {
    await sleep(70);
    await page.keyboard.down(key);  // a key already down: puppeteer sends it as a repeat
  }
  await sleep(70);
  await page.keyboard.up(key);
};
printed = [];
await hold('ArrowDown', 4);
await page.keyboard.press('z');
const playing = await until(async () => differing(await canvasPixels(), title3) > 1000, 20);
await sleep(500);
check('a held arrow moves the title menu once', playing && !(await ended()) && !printed.includes('SAVING AT STATE 1'),
  `${playing ? 'a game began' : 'no game began'}, game ended: ${await ended()}, printed: ${printed.slice(-5).join(' | ')}`);
// A held Escape leaves the game for the title once, and the title stays.
await hold('Escape', 13);
await sleep(1000);
const backtitle = differing(await canvasPixels(), title3);
check('a held Escape returns to the title and does not quit', backtitle === 0 && !(await ended()),
  `${backtitle} pixels differ from the title with CONTINUE, game ended: ${await ended()}`);

// 4b. The page's own controls work from the keyboard, and the game takes no key meanwhile.
// Shift+Tab leaves the picture for the Full screen button, whose focus shows; keys there do
// not reach the game; a click on the picture gives it the keys again.
const focused = () => page.evaluate(() => {
  const e = document.activeElement;
  const style = getComputedStyle(e);
  return { id: e.id, ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1,
    away: !document.getElementById('away').hidden };
});
await page.keyboard.down('Shift');
await page.keyboard.press('Tab');
await page.keyboard.up('Shift');
const onbutton = await focused();
await page.keyboard.press('ArrowDown');
await page.keyboard.press('z');
await page.keyboard.press('F1');
await sleep(500);
const stayed = differing(await canvasPixels(), title3);
await page.click('#screen');
const back = await focused();
check('the page\'s controls work by keyboard with their focus shown, and the game waits meanwhile',
  onbutton.id === 'fullscreen' && onbutton.ring && onbutton.away && stayed === 0 && back.id === 'screen' && !back.away,
  `Shift+Tab to ${JSON.stringify(onbutton)}, ${stayed} pixels of the title changed, ` +
  `a click gave the keys to ${JSON.stringify(back)}`);

// 5. With no setting changed the game runs as before: no settings file, and nothing was read
// aloud through all of the above.
const unchosen = await page.evaluate((file) => ({ file: FS.analyzePath(file).exists, spoken: spoken.length }),
  SETTINGSFILE);
check('with nothing chosen there is no settings file and nothing is spoken', !unchosen.file && unchosen.spoken === 0,
  `settings file ${unchosen.file ? 'exists' : 'absent'}, ${unchosen.spoken} utterances`);

// 6. The choices of the page's old panel become the game's settings.ini once, valid values
// only (a stored value with a line of its own in it never reaches the file).
await page.evaluate(() => {
  localStorage.setItem('orlena.text_speed', 'instant');
  localStorage.setItem('orlena.captions', 'on\nkey_act = q');
});
r = await loadTitle(title3, () => page.reload({ waitUntil: 'load' }));
const readini = () => page.evaluate((file) => (FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : null),
  SETTINGSFILE);
const moved = await readini();
const leftover = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('orlena.')));
check('the old panel\'s choices become the settings file once', moved === 'text_speed = instant\n' && leftover.length === 0,
  `settings file ${JSON.stringify(moved)}, left in localStorage: ${leftover.join(', ') || 'nothing'}`);

// 6a. F1 opens the game's settings screen (not the browser's help); read aloud turned on there
// is written to settings.ini, kept in the browser's storage, and outlasts a reload: a new
// game's first box is then spoken in its speaker's voice.
await page.evaluate(() => {
  window.f1 = [];
  window.addEventListener('keydown', (e) => { if (e.key === 'F1') f1.push(e.defaultPrevented); });
});
await page.keyboard.press('F1');
const opened = await until(async () => differing(await canvasPixels(), title3) > 1000, 10);
await page.keyboard.press('ArrowDown');
await page.keyboard.press('ArrowDown');  // Text speed, Captions, Read aloud
await page.keyboard.press('ArrowRight');
await sleep(300);
await page.keyboard.press('F1');
const closed = await until(async () => differing(await canvasPixels(), title3) === 0, 10);
const f1 = await page.evaluate(() => f1);
await page.evaluate((file) => new Promise((done, fail) => {
  FS.unlink(file);  // no save, so START begins a new game
  FS.syncfs(false, (err) => (err ? fail(String(err)) : done()));
}), SAVEFILE);
check('F1 opens and closes the settings screen, and the browser keeps F1 to itself',
  opened && closed && f1.length === 2 && f1.every((p) => p),
  `opened ${!!opened}, closed ${!!closed}, F1 default prevented: ${JSON.stringify(f1)}`);
r = await loadTitle(title2, () => page.reload({ waitUntil: 'load' }));
const ini = await readini();
check('a change on the settings screen outlasts a reload, and only it is written',
  ini === 'text_speed = instant\nread_aloud = on\n', `settings file ${JSON.stringify(ini)}`);

// 6b. The screen shows no row for what a page cannot do (the window's own options): each row
// is read aloud as the highlight reaches it.
await page.evaluate(() => { spoken.length = 0; });
await page.keyboard.press('F1');
for (let i = 0; i < 40; i++) await page.keyboard.press('ArrowDown');
await sleep(500);
await page.keyboard.press('Escape');
await until(async () => differing(await canvasPixels(), title2) === 0, 10);
const rows = await page.evaluate(() => spoken.map((u) => u.text));
const windowrows = rows.filter((t) => /^(Full screen|Window scale|Integer scaling|Vertical sync)/.test(t));
check('the settings screen in the page has no rows for the window',
  windowrows.length === 0 && rows.some((t) => t.startsWith('Volume')) && rows.some((t) => t.startsWith('High contrast')),
  `rows read: ${JSON.stringify(rows)}`);

await page.keyboard.press('z');
const said = await until(() => page.evaluate((words) => spoken.find((u) => u.text.includes(words)), FIRSTBOX),
  60);
const complaints = printed.filter((l) => l.includes('not understood') || l.includes('read aloud is off'));
const voiced = said && Math.abs(said.pitch - JEFF.pitch / 50) < 1e-6 && Math.abs(said.rate - JEFF.rate / 175) < 1e-6;
check('read aloud chosen on the settings screen speaks a new game\'s first box after a reload',
  r.same && said && voiced && complaints.length === 0,
  `title ${r.same ? 'shown' : `differs by ${r.last} pixels`}, said ${JSON.stringify(said) || 'nothing like the box'} ` +
  `(all: ${JSON.stringify(await page.evaluate(() => spoken))}), complaints: ${complaints.join(' | ') || 'none'}`);

// 7. After these visits the service worker keeps the game: with the network off a reload
// still shows the title, knows the save, and CONTINUE plays on from it.
const controlled = await until(() => page.evaluate(() => !!navigator.serviceWorker.controller), 20);
await page.evaluate((file) => new Promise((done, fail) => {
  FS.writeFile(file, '200');
  FS.syncfs(false, (err) => (err ? fail(String(err)) : done()));
}), SAVEFILE);
await page.setOfflineMode(true);
r = await loadTitle(title3, () => page.reload({ waitUntil: 'load' }));
const offlinestate = continueState();
await page.keyboard.press('ArrowDown');
await page.keyboard.press('z');
const begun = await until(async () => differing(await canvasPixels(), title3) > 1000 && !(await ended()), 20);
await page.setOfflineMode(false);
check('offline, a reload plays from the kept copy and keeps the save',
  controlled && r.same && offlinestate === 200 && begun,
  `worker in control ${!!controlled}, title ${r.same ? 'shown' : `differs by ${r.last} pixels`}, ` +
  `save read as ${offlinestate}, CONTINUE ${begun ? 'played on' : 'did not play'}`);

// 7a. The music streams in after the start. A first visit whose title theme is held back
// waits for it after the intro and says so, then shows the title as soon as it comes: a sound
// asked for before it arrived is played, late, never lost.
{
  const fresh = await browser.createBrowserContext();
  const latepage = await fresh.newPage();
  await latepage.setViewport({ width: 800, height: 600 });
  latepage.on('pageerror', (e) => pageErrors.push(String(e)));
  await latepage.setRequestInterception(true);
  let letgo;
  const heldback = new Promise((resolve) => { letgo = resolve; });
  latepage.on('request', async (request) => {
    if (request.url().endsWith('/sound/0.ogg')) await heldback;
    request.continue();
  });
  await latepage.goto(url, { waitUntil: 'load' });
  const statusof = () => latepage.evaluate(() => document.getElementById('statustext').textContent);
  const waiting = await until(async () => (await statusof()).startsWith('Waiting for the music'), 30);
  await sleep(1000);
  const notitle = differing(await pixelsOf(latepage), title2);
  letgo();
  const titled = await until(async () => differing(await pixelsOf(latepage), title2) === 0, 30);
  const after = await statusof();
  check('the title waits for its music when it has not arrived, and shows once it has',
    waiting && notitle > 0 && titled && after === '',
    `waiting said ${!!waiting}, ${notitle} pixels from the title while held, title ${titled ? 'shown' : 'not shown'} ` +
    `after, status now ${JSON.stringify(after)}`);
  await fresh.close();
}

// 8. Nothing went wrong in the page.
check('no uncaught error in the page', pageErrors.length === 0, pageErrors.join(' | '));

await close();
console.log(`${tally.passed} passed, ${tally.failed} failed`);
process.exit(tally.failed === 0 ? 0 : 1);
