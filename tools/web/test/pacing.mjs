// The browser half of tools/web/pacing.sh: the page's frame times from a new game's start,
// compared with the native times in NATIVE (milliseconds of the wall clock, one a line), whose
// game started at PRESSED.
// Usage: node pacing.mjs URL SECONDS NATIVE PRESSED
import fs from 'node:fs';
import { launchchromium } from './chromium.mjs';
import { sleep, until } from './pagetools.mjs';

const [url, seconds, nativefile, nativepressed] = process.argv.slice(2);
if (!url || !nativepressed) {
  console.error('usage: node pacing.mjs URL SECONDS NATIVE PRESSED');
  process.exit(2);
}
const { browser, close } = await launchchromium();
const page = await browser.newPage();
await page.setViewport({ width: 800, height: 600 });
// Every picture the game puts on the canvas, timed.
await page.evaluateOnNewDocument(() => {
  window.shown = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    window.shown.push(performance.now());
    return put.apply(this, a);
  };
});
const printed = [];
page.on('console', (m) => printed.push(m.text()));
await page.goto(url, { waitUntil: 'load' });
await until(() => printed.includes('CONTINUESTATE'), 60);
await sleep(1000);
const pressed = await page.evaluate(() => performance.now());
await page.keyboard.press('z');
await sleep(Number(seconds) * 1000);
const web = (await page.evaluate(() => window.shown)).filter((t) => t > pressed);
await close();

// The frames from a second after the key on: the game's loop at its steady pace.
function figures(times) {
  const from = times[0] + 1000;
  const t = times.filter((x) => x >= from);
  const gaps = t.slice(1).map((x, i) => x - t[i]).sort((a, b) => a - b);
  const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
  return { fps: (1000 * gaps.length) / (t[t.length - 1] - t[0]), median: at(0.5), p10: at(0.1), p90: at(0.9), n: gaps.length };
}
const native = fs.readFileSync(nativefile, 'utf8').trim().split('\n').map(Number)
  .filter((t) => t > Number(nativepressed));
const n = figures(native);
const w = figures(web);
const row = (name, f) => console.log(`${name.padEnd(8)} ${f.fps.toFixed(2).padStart(6)} frames/s   frame ${f.median.toFixed(2)} ms ` +
  `(10%: ${f.p10.toFixed(2)}, 90%: ${f.p90.toFixed(2)})   ${f.n} frames`);
row('native', n);
row('browser', w);
console.log(`browser/native: ${(w.fps / n.fps).toFixed(3)} of the frame rate, ${(w.median / n.median).toFixed(3)} of the median frame`);
