// Runs the frame benchmark built for the browser in headless Chromium and prints its table.
// Usage: node bench.mjs URL   (URL of bench.html, e.g. http://127.0.0.1:8000/bench.html?frames=300)
import { launchchromium } from './chromium.mjs';

const url = process.argv[2];
if (!url) {
  console.error('usage: node bench.mjs URL');
  process.exit(2);
}
const { browser, close } = await launchchromium();
const page = await browser.newPage();
let status = null;
page.on('pageerror', (e) => { console.log('page error: ' + e); status = 1; });
const finished = new Promise((done) => page.on('console', (m) => {
  const line = m.text();
  const end = /^framebench exit (\d+)$/.exec(line);
  if (end) { status = Number(end[1]); done(); } else if (!line.startsWith('Failed to load')) console.log(line);
}));
await page.goto(url, { waitUntil: 'load' });
await Promise.race([finished, new Promise((r) => setTimeout(r, 600000))]);
await close();
process.exit(status === 0 ? 0 : 1);
