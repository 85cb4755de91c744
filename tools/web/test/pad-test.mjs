// Plays the browser build with gamepads made up in the page (the Gamepad API's standard
// layout), as a player plugs them in and pulls them out: a pad plugged in at the title starts
// a new game with its south button, and a pad pulled out while its button is held lets it go,
// so the next pad's press of it counts.
// Usage: node pad-test.mjs URL
import { launchchromium } from './chromium.mjs';
import { checker, canvasPixels, sleep, until } from './pagetools.mjs';

const url = process.argv[2];
if (!url) {
  console.error('usage: node pad-test.mjs URL');
  process.exit(2);
}
const tally = checker();
const { check } = tally;
const { browser, close } = await launchchromium();
const page = await browser.newPage();
await page.setViewport({ width: 800, height: 600 });
await page.evaluateOnNewDocument(() => {
  window.pads = [null, null, null, null];
  navigator.getGamepads = () => window.pads.slice();
  window.plug = (index) => {
    window.pads[index] = { id: 'test pad', index, connected: true, mapping: 'standard', timestamp: 0,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  };
  window.unplug = (index) => { window.pads[index] = null; };
  window.button = (index, n, down) => {
    Object.assign(window.pads[index].buttons[n], { pressed: down, touched: down, value: down ? 1 : 0 });
  };
});
const printed = [];
page.on('console', (m) => printed.push(m.text()));
const SOUTH = 0;
const press = async (pad) => {
  await page.evaluate((p, n) => window.button(p, n, true), pad, SOUTH);
  await sleep(200);
  await page.evaluate((p, n) => window.button(p, n, false), pad, SOUTH);
};
// The picture once the box's text is all typed, and which pixels still change then (the
// blinking mark under the text): those are left out of the comparison after a press.
const settled = async () => {
  await sleep(8000);
  const first = await canvasPixels(page);
  const moving = new Set();
  let last = first;
  for (let i = 0; i < 6; i++) {
    await sleep(300);
    last = await canvasPixels(page);
    for (let p = 0; p < first.data.length; p += 4)
      if (last.data[p] !== first.data[p] || last.data[p + 1] !== first.data[p + 1] || last.data[p + 2] !== first.data[p + 2]) moving.add(p);
  }
  return { picture: last, moving };
};
const changedsince = ({ picture, moving }, now) => {
  let n = 0;
  for (let p = 0; p < now.data.length; p += 4)
    if (!moving.has(p) && (now.data[p] !== picture.data[p] || now.data[p + 1] !== picture.data[p + 1] || now.data[p + 2] !== picture.data[p + 2])) n++;
  return n;
};

await page.goto(url, { waitUntil: 'load' });
const title = await until(() => printed.includes('CONTINUESTATE'), 60);
await sleep(500);
await page.evaluate(() => window.plug(0));
await sleep(300);
await press(0);
const started = await until(() => printed.includes('SAVING AT STATE 1'), 30);
check('a pad plugged in at the title starts a new game with its south button', title && started,
  `title ${!!title}, printed ${printed.filter((l) => l.trim()).slice(-4).join(' | ')}`);

// The first pad's south held, then the pad pulled out; a second pad's press of south must
// move the box on.
await sleep(8000);
await page.evaluate((n) => window.button(0, n, true), SOUTH);
await sleep(300);
await page.evaluate(() => window.unplug(0));
const before = await settled();
await page.evaluate(() => window.plug(1));
await sleep(300);
await press(1);
await sleep(700);
const moved = changedsince(before, await canvasPixels(page));
check('a pad pulled out while its button is held lets it go, and the next pad drives', moved > 1000,
  `pixels changed by the second pad's press, the blinking mark left out: ${moved}`);

await close();
console.log(`${tally.passed} passed, ${tally.failed} failed`);
process.exit(tally.failed === 0 ? 0 : 1);
