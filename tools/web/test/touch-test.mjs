// Plays the browser build on an emulated phone in headless Chromium with touches alone: the
// touch controls' size and place in portrait and landscape, then a new game begun, its first
// box dismissed, a walk, and the map opened and closed.
// Usage: node touch-test.mjs URL
import { launchchromium } from './chromium.mjs';
import { boxShown, canvasPixels, checker, differing, sleep, until } from './pagetools.mjs';

const url = process.argv[2];
if (!url) {
  console.error('usage: node touch-test.mjs URL');
  process.exit(2);
}
const PORTRAIT = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const LANDSCAPE = { ...PORTRAIT, width: 844, height: 390, isLandscape: true };
const tally = checker();
const { check } = tally;
const { browser, close } = await launchchromium();

// The page's layout as boxes in CSS pixels: the picture and each touch button.
const layout = (page) => page.evaluate(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height, r: r.right, b: r.bottom }; };
  return { screen: box(document.getElementById('screen')), stage: box(document.getElementById('stage')),
    buttons: [...document.querySelectorAll('#touch button')].map((b) => ({ key: b.dataset.key, ...box(b) })),
    shown: getComputedStyle(document.getElementById('touch')).display !== 'none',
    width: innerWidth, height: innerHeight };
});
const overlaps = (a, s) => a.x < s.r && a.r > s.x && a.y < s.b && a.b > s.y;

// 1. With no touch, no touch controls; with it, every button big enough and off the picture:
// below it in portrait, where the picture takes the whole width, and beside it in landscape,
// where it takes the whole height below the bar.
const desk = await browser.newPage();
await desk.setViewport({ width: 800, height: 600 });
await desk.goto(url, { waitUntil: 'load' });
const plain = await layout(desk);
check('with no touch there are no touch controls', !plain.shown && plain.buttons.every((b) => b.w === 0),
  JSON.stringify(plain.buttons[0]));
await desk.close();

const page = await browser.newPage();
const printed = [];
const errors = [];
page.on('console', (m) => printed.push(m.text()));
page.on('pageerror', (e) => errors.push(String(e)));
await page.setViewport(PORTRAIT);
await page.goto(url, { waitUntil: 'load' });
for (const [name, view] of [['portrait', PORTRAIT], ['landscape', LANDSCAPE]]) {
  await page.setViewport(view);
  await sleep(200);
  const l = await layout(page);
  const s = l.screen;
  const small = l.buttons.filter((b) => b.w < 44 || b.h < 44);
  const over = l.buttons.filter((b) => overlaps(b, s));
  const placed = name === 'portrait'
    ? Math.abs(s.w - l.width) <= 1 && l.buttons.every((b) => b.y >= s.b)
    : l.buttons.every((b) => b.x >= s.r || b.r <= s.x) && Math.abs(s.h - l.stage.h) <= 1;
  const inside = l.buttons.every((b) => b.x >= 0 && b.y >= 0 && b.r <= l.width && b.b <= l.height);
  check(`in ${name} the touch controls sit ${name === 'portrait' ? 'below' : 'beside'} the picture, 44 px or more`,
    l.shown && l.buttons.length === 8 && small.length === 0 && over.length === 0 && placed && inside,
    `picture ${JSON.stringify(s)}, small ${JSON.stringify(small)}, over ${JSON.stringify(over)}, ` +
    `placed ${placed}, inside the view ${inside}`);
}
await page.setViewport(PORTRAIT);
await sleep(200);

// 2. Touches alone play: ACT starts a game, and dismisses its boxes until the walk begins; the
// forward button held walks; MAP opens the map and closes it again.
const centre = async (key) => {
  const b = (await layout(page)).buttons.find((x) => x.key === key);
  return [b.x + b.w / 2, b.y + b.h / 2];
};
const tap = async (key) => { const [x, y] = await centre(key); await page.touchscreen.tap(x, y); };
const title = await until(() => printed.includes('CONTINUESTATE'), 60);
await sleep(500);
await tap('z');
// The box over the world (the title's background is the box's colour too).
const boxOverWorld = (p) => boxShown(p) && differing(p, { ...p, data: p.data.map((v, i) => (i % 4 === 3 ? v : 16)) }, 48, 430) > 5000;
const box = await until(async () => printed.includes('SAVING AT STATE 1') && boxOverWorld(await canvasPixels(page)), 30);
check('a tap on ACT starts a new game and its first box shows', title && box && printed.includes('SAVING AT STATE 1'),
  `title ${!!title}, box ${!!box}, printed ${printed.filter((l) => l.trim()).slice(-4).join(' | ')}`);

// The opening's boxes, each typed out and then dismissed by ACT, until the walk begins.
let taps = 0;
let free = false;
for (; taps < 60 && !free; taps++) {
  await tap('z');
  await sleep(400);
  if (boxShown(await canvasPixels(page))) continue;
  await sleep(1000);  // a scene may pause between two boxes
  free = !boxShown(await canvasPixels(page));
}
const still = await canvasPixels(page);
const [fx, fy] = await centre('ArrowUp');
await page.touchscreen.touchStart(fx, fy);
await sleep(800);
await page.touchscreen.touchEnd();
await sleep(300);
const walked = await canvasPixels(page);
const moved = differing(still, walked, 48, 430);
check('ACT dismisses the boxes and the forward button walks', free && moved > 5000,
  `${taps} taps, boxes gone ${free}, ${moved} pixels of the view changed by the walk`);

await tap('Tab');
await sleep(500);
const map = await canvasPixels(page);
await tap('Tab');
await sleep(500);
const after = await canvasPixels(page);
const opened = differing(walked, map);
const shut = differing(map, after);
check('MAP opens the map and closes it', opened > 5000 && shut > 5000 && differing(after, walked, 48, 430) < opened,
  `${opened} pixels changed when the map opened, ${shut} when it closed`);
check('no uncaught error in the page', errors.length === 0, errors.join(' | '));

await close();
console.log(`${tally.passed} passed, ${tally.failed} failed`);
process.exit(tally.failed === 0 ? 0 : 1);
