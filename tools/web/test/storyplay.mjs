// Plays the story to its end screen with the bot built for the browser (tools/storyplay) in
// headless Chromium and checks it against the native run: it exits 0, it names every chapter
// as it finishes, and its last line is the native program's last line, the same chapters and
// the same count of frames, so the story took the same course.
// Usage: node storyplay.mjs URL 'LAST LINE'   (URL of storyplay.html; the native storyplay's last line)
import { launchchromium } from './chromium.mjs';

const [url, expected] = process.argv.slice(2);
const played = /^played (.*); (\d+) frames$/.exec(expected || '');
if (!url || !played) {
  console.error("usage: node storyplay.mjs URL 'played <chapters>; <N> frames'");
  process.exit(2);
}
const chapters = played[1].split('; ');

const { browser, close } = await launchchromium();
const page = await browser.newPage();
const lines = [];
const problems = [];
let status = null;
page.on('pageerror', (e) => problems.push('page error: ' + e));
const finished = new Promise((done) => page.on('console', (m) => {
  const line = m.text();
  const end = /^storyplay exit (\d+)$/.exec(line);
  if (end) {
    status = Number(end[1]);
    done();
  } else if (m.type() === 'warning' && line.startsWith('storyplay: ')) {
    problems.push(line);  // the bot's failures
  } else if (m.type() === 'log' && line !== 'SDL_Quit called (and ignored)') {
    lines.push(line);  // Emscripten's SDL says that from the program's atexit, after our last line
  }
}));
// A crashed tab or browser ends the wait as a missing exit would.
const gone = new Promise((done) => {
  page.on('error', (e) => { problems.push('the page crashed: ' + e); done(); });
  browser.on('disconnected', done);
});
const started = Date.now();
await page.goto(url, { waitUntil: 'load' });
const limit = 600000;
let timer;
await Promise.race([finished, gone, new Promise((r) => { timer = setTimeout(r, limit); })]);
clearTimeout(timer);
await close().catch(() => {});  // a browser already gone has nothing to close

if (status === null) problems.push(`no exit after ${((Date.now() - started) / 1000).toFixed(1)} s`);
else if (status !== 0) problems.push('exit status ' + status);
// Each chapter's line, in story order; the game's own lines come between them.
let at = 0;
for (const name of chapters) {
  const i = lines.findIndex((l, n) => n >= at && l.startsWith(name + ': ') && l.endsWith(' frames'));
  if (i < 0) problems.push(`no line for the chapter "${name}" after line ${at}`);
  else at = i + 1;
}
const last = lines.length ? lines[lines.length - 1] : '(nothing printed)';
if (last !== expected) problems.push(`last line: "${last}"\n  native:  "${expected}"`);

const seconds = ((Date.now() - started) / 1000).toFixed(1);
if (problems.length) {
  // The last lines, without the numbers the textures count as they load.
  for (const l of lines.filter((l) => !/^\d+$/.test(l)).slice(-30)) console.log('| ' + l);
  for (const p of problems) console.log('storyplay in the browser: ' + p);
  process.exit(1);
}
console.log(`storyplay in the browser, as natively: ${last} (${seconds} s)`);
process.exit(0);
