// Times a fresh visit from navigation to the title on screen, over a throttled link, for each
// URL given: each visit in a browser of its own (no cache, no offline copy), the URLs taken in
// turn so a busy machine slows them alike. The time is the page's own clock at the first picture
// put on the canvas once the title has begun (the game prints CONTINUESTATE as it does); that
// the picture is the title is then checked against the native title's exact pixels.
// Usage: node loadtime.mjs MBIT TITLE2.png ROUNDS URL...
import { launchchromium } from './chromium.mjs';
import { canvasPixels, differing, pngPixels, until } from './pagetools.mjs';

const [mbit, titlepng, rounds, ...urls] = process.argv.slice(2);
if (!urls.length) {
  console.error('usage: node loadtime.mjs MBIT TITLE2.png ROUNDS URL...');
  process.exit(2);
}
const times = urls.map(() => []);
for (let round = 0; round < Number(rounds); round++) {
  for (const [n, url] of urls.entries()) {
    const { browser, close } = await launchchromium();
    // The page and its service worker share the one slow link.
    const throttle = async (target) => {
      const cdp = await target.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 20,
        downloadThroughput: (Number(mbit) * 1e6) / 8, uploadThroughput: (Number(mbit) * 1e6) / 8 });
    };
    browser.on('targetcreated', (target) => {
      if (target.type() === 'service_worker') throttle(target).catch(() => {});
    });
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await throttle(page.target());
    await page.evaluateOnNewDocument(() => {
      window.titlebegun = -1;
      window.titleshown = -1;
      const log = console.log;
      console.log = function (line) {
        if (line === 'CONTINUESTATE' && titlebegun < 0) titlebegun = performance.now();
        return log.apply(this, arguments);
      };
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function () {
        const result = put.apply(this, arguments);
        if (titlebegun >= 0 && titleshown < 0) titleshown = performance.now();
        return result;
      };
    });
    await page.goto('about:blank');
    const title = await pngPixels(page, titlepng);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const shown = await until(async () => {
      try {
        return differing(await canvasPixels(page), title) === 0;
      } catch (e) {
        return false;  // the page is still coming
      }
    }, 120);
    const ms = shown ? await page.evaluate(() => titleshown) : NaN;
    times[n].push(ms);
    console.log(`${url} round ${round + 1}: ${shown ? `${(ms / 1000).toFixed(2)} s` : 'no title in 120 s'}`);
    await close();
  }
}
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
for (const [n, url] of urls.entries())
  console.log(`${url}: navigation to the title at ${mbit} Mbit/s, median of ${times[n].length}: ` +
    `${(median(times[n]) / 1000).toFixed(2)} s (${times[n].map((t) => (t / 1000).toFixed(2)).join(', ')})`);
