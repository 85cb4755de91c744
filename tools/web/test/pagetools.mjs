// What the page checks share: waiting for a condition, and the canvas and PNG files as pixels.
import fs from 'node:fs';

// test() until it gives something true, for at most `seconds`; that value, or null.
export async function until(test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) return null;
    await new Promise((r) => setTimeout(r, 100));
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The canvas's 640 x 480 pixels as RGBA bytes (an array, to pass out of the page).
export const canvasPixels = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  const copy = document.createElement('canvas');
  copy.width = c.width; copy.height = c.height;
  const g = copy.getContext('2d');
  g.drawImage(c, 0, 0);
  return { w: c.width, h: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
});

// A PNG file decoded by the browser into the same form.
export const pngPixels = (page, file) => page.evaluate(async (b64) => {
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
export function differing(a, b, from = 0, to = a.h) {
  if (a.w !== b.w || a.h !== b.h) return -1;
  let n = 0;
  for (let i = 4 * from * a.w; i < 4 * to * a.w; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) n++;
  return n;
}

export const TEXTBOX = [16, 16, 16];  // the text box's colour, and the title's background

// The text box is up: its lowest rows, under its text, across its width are its colour.
export function boxShown(p) {
  const isbox = (x, y) => {
    const i = 4 * (y * p.w + x);
    return p.data[i] === TEXTBOX[0] && p.data[i + 1] === TEXTBOX[1] && p.data[i + 2] === TEXTBOX[2];
  };
  for (let x = 22; x < 618; x += 4) if (!isbox(x, 458) || !isbox(x, 460)) return false;
  return true;
}

// A checker printing PASS or FAIL per check; `failed` counts the failures.
export function checker() {
  const c = { passed: 0, failed: 0 };
  c.check = (name, ok, detail) => {
    if (ok) c.passed++; else c.failed++;
    console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${ok || !detail ? '' : ': ' + detail}`);
  };
  return c;
}
