// Plays the browser build in headless Chromium and checks it against the native game.
// Usage: node browser-test.mjs URL TITLE2.png TITLE3.png OPENING.png
// TITLE2/TITLE3: the native title screen with START / with CONTINUE (snapshot --title 2|3);
// OPENING: the native view where a new game begins (snapshot 9.5 65.5 0 --state 1 --frames 1).
import fs from 'node:fs';
import { launchchromium } from './chromium.mjs';

const [url, title2png, title3png, openingpng] = process.argv.slice(2);
if (!url || !openingpng) {
  console.error('usage: node browser-test.mjs URL TITLE2.png TITLE3.png OPENING.png');
  process.exit(2);
}
const SAVEFILE = '/home/web_user/.local/share/orlena/save.dat';
const SETTINGSFILE = '/home/web_user/.config/orlena/settings.ini';
const FIRSTBOX = 'So this is where he brought her.';  // a new game's first box, Jeff's
const JEFF = { pitch: 40, rate: 165 };  // his voice's row: pitch 0..100, words a minute
const TEXTBOX = [16, 16, 16];  // the text box's colour, and the title's background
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

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${ok || !detail ? '' : ': ' + detail}`);
}

async function until(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) return null;
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The canvas's 640 x 480 pixels as RGBA bytes (an array, to pass out of the page).
const canvasPixels = () => page.evaluate(() => {
  const c = document.getElementById('screen');
  const copy = document.createElement('canvas');
  copy.width = c.width; copy.height = c.height;
  const g = copy.getContext('2d');
  g.drawImage(c, 0, 0);
  return { w: c.width, h: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
});

// A PNG file decoded by the browser into the same form.
const pngPixels = (file) => page.evaluate(async (b64) => {
  const img = new Image();
  img.src = 'data:image/png;base64,' + b64;
  await img.decode();
  const copy = document.createElement('canvas');
  copy.width = img.width; copy.height = img.height;
  const g = copy.getContext('2d');
  g.drawImage(img, 0, 0);
  return { w: img.width, h: img.height, data: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
}, fs.readFileSync(file).toString('base64'));

// The number of pixels whose colour differs in rows from..to-1 (all by default), or -1 when
// the sizes differ.
function differing(a, b, from = 0, to = a.h) {
  if (a.w !== b.w || a.h !== b.h) return -1;
  let n = 0;
  for (let i = 4 * from * a.w; i < 4 * to * a.w; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) n++;
  return n;
}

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
  const same = await until('title', async () => {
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
const after = await until('sound', async () => {
  const s = await soundStates();
  return s !== '' && s.split(',').every((v) => v === 'running') ? s : null;
}, 10);
check('sound starts with the first key', before !== '' && !before.includes('running') && after,
  `before the key: ${before || 'no sound'}, after: ${await soundStates()}`);

// 3. START begins a new game; after the opening's first steps its first text box shows over
// the view the native game shows there.
await page.keyboard.press('ArrowUp');
await page.keyboard.press('z');
const box = await until('box', async () => {
  const p = await canvasPixels();
  const at = (x, y) => p.data.slice(4 * (y * p.w + x), 4 * (y * p.w + x) + 3);
  const isbox = (x, y) => at(x, y).every((v, k) => v === TEXTBOX[k]);
  let band = true;  // the box's lowest rows, under its text, across its width
  for (let x = 22; x < 618 && band; x += 4) band = isbox(x, 458) && isbox(x, 460);
  return band && differing(p, opening, ...WORLDROWS) === 0;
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

// 5. With no setting chosen on the panel the game runs as before: no settings file, and
// nothing was read aloud through all of the above.
const unchosen = await page.evaluate((file) => ({ file: FS.analyzePath(file).exists, spoken: spoken.length }),
  SETTINGSFILE);
check('with nothing chosen there is no settings file and nothing is spoken', !unchosen.file && unchosen.spoken === 0,
  `settings file ${unchosen.file ? 'exists' : 'absent'}, ${unchosen.spoken} utterances`);

// 6. Read aloud and a text speed chosen on the panel, as a player does, apply from the next
// start: the game reads the file without complaint and a new game's first box is spoken in
// its speaker's voice. A stored value the panel does not offer (kept by hand, with a line of
// its own in it) never reaches the file.
await page.evaluate((file) => new Promise((done, fail) => {
  FS.unlink(file);  // no save, so START begins a new game
  FS.syncfs(false, (err) => (err ? fail(String(err)) : done()));
}), SAVEFILE);
await page.click('#settings');
await page.select('#read_aloud', 'on');
await page.select('#text_speed', 'instant');
await page.evaluate(() => localStorage.setItem('orlena.captions', 'on\nkey_act = q'));
r = await loadTitle(title2, () => page.reload({ waitUntil: 'load' }));
const ini = await page.evaluate((file) => (FS.analyzePath(file).exists ? FS.readFile(file, { encoding: 'utf8' }) : null),
  SETTINGSFILE);
await page.keyboard.press('z');
const said = await until('spoken', () => page.evaluate((words) => spoken.find((u) => u.text.includes(words)), FIRSTBOX),
  60);
const complaints = printed.filter((l) => l.includes('not understood') || l.includes('read aloud is off'));
const voiced = said && Math.abs(said.pitch - JEFF.pitch / 50) < 1e-6 && Math.abs(said.rate - JEFF.rate / 175) < 1e-6;
check('read aloud chosen on the panel speaks a new game\'s first box',
  r.same && said && voiced && complaints.length === 0,
  `title ${r.same ? 'shown' : `differs by ${r.last} pixels`}, said ${JSON.stringify(said) || 'nothing like the box'} ` +
  `(all: ${JSON.stringify(await page.evaluate(() => spoken))}), complaints: ${complaints.join(' | ') || 'none'}`);
check('only the panel\'s names and values reach the settings file',
  (ini || '').trim().split('\n').sort().join('|') === 'read_aloud = on|text_speed = instant',
  `settings file ${JSON.stringify(ini)}`);

// 7. Nothing went wrong in the page.
check('no uncaught error in the page', pageErrors.length === 0, pageErrors.join(' | '));

await close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
