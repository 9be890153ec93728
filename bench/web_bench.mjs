// Size and speed of the browser build, in Debian's headless chromium:
//   node bench/web_bench.mjs [BUILD_WEB_DIR]      (default build-web)
// - .wasm and .js, raw and gzipped (goal: at most 1 MB and 400 KB together),
//   and the embedded font's share;
// - time from navigation to the first frame on the canvas (goal: < 500 ms),
//   on a first visit and on a visit again;
// - CPU used over 10 s idle on the title screen and in play (goal: < 1% of a
//   core): the page's main thread, and every process of the browser beside
//   the same browser showing a blank page.
// Needs what the browser test needs (./test installs it).
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { browserCpuMs, gameState, launchBrowser, screenPoint, serveSite } from '../tests/e2e/browser/session.mjs';

const build = process.argv[2] || 'build-web';
const site = join(build, 'site');
const LOADS = 10;
const IDLE_MS = 10000;

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function sizes() {
  let raw = 0;
  let gzipped = 0;
  for (const name of ['velquin.wasm', 'velquin.js']) {
    const data = readFileSync(join(site, name));
    const packed = gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gzipped += packed;
    console.log(`${name.padEnd(13)} ${kb(data.length).padStart(10)} raw ${kb(packed).padStart(10)} gzipped`);
  }
  console.log(`${'together'.padEnd(13)} ${kb(raw).padStart(10)} raw ${kb(gzipped).padStart(10)} gzipped` +
    `   (goal: 1024 KB and 400 KB)`);
  const font = join(build, 'generated', 'font_subset.ttf');
  if (existsSync(font)) {
    const size = statSync(font).size;
    console.log(`embedded font ${kb(size).padStart(10)} raw ${kb(gzipSync(readFileSync(font), { level: 9 }).length).padStart(10)}` +
      ` gzipped, ${(100 * size / statSync(join(site, 'velquin.wasm')).size).toFixed(0)}% of the .wasm`);
  }
}

// A first visit (the browser's cache emptied, so the program is fetched and
// compiled anew) and a visit again, alternately, in a browser already running.
async function firstFrames(url) {
  const browser = await launchBrowser();
  const first = [];
  const again = [];
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await page.goto('about:blank');
    for (let i = 0; i < 2 * LOADS; i++) {
      if (i % 2 === 0) await cdp.send('Network.clearBrowserCache');
      await page.goto(url);
      await page.waitForFunction(() => Module.firstFrameMs > 0, null, { timeout: 20000 });
      (i % 2 === 0 ? first : again).push(await page.evaluate(() => Module.firstFrameMs));
    }
  } finally {
    await browser.close();
  }
  const list = (times) => times.map((t) => t.toFixed(0)).join(', ');
  console.log(`first frame after navigation, median of ${LOADS} (goal: < 500 ms):`);
  console.log(`  first visit ${median(first).toFixed(0)} ms (${list(first)})`);
  console.log(`  visit again ${median(again).toFixed(0)} ms (${list(again)})`);
}

// CPU over IDLE_MS: the page's thread (DevTools' task time), the renderer
// processes (the page's, and Chrome's spare one) and the browser's other
// processes, each as a share of one core.
async function idle(page, cdp, profile, what) {
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await sleep(2000);  // let start-up work settle
  const taskBefore = await task();
  const cpuBefore = browserCpuMs(profile);
  await sleep(IDLE_MS);
  const pageShare = (await task() - taskBefore) * 1000 / IDLE_MS;
  const cpuAfter = browserCpuMs(profile);
  const share = (kind) => ((cpuAfter[kind] || 0) - (cpuBefore[kind] || 0)) / IDLE_MS;
  const others = Object.keys(cpuAfter).filter((kind) => kind !== 'renderer')
    .map((kind) => `${kind} ${(100 * share(kind)).toFixed(1)}%`).join(', ');
  console.log(`idle ${IDLE_MS / 1000} s ${what.padEnd(17)} page thread ${(100 * pageShare).toFixed(2)}%, ` +
    `renderers ${(100 * share('renderer')).toFixed(1)}% of a core   (goal: < 1%; the browser itself: ${others})`);
}

async function idleCpu(url) {
  const browser = await launchBrowser();
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(url);
    await page.waitForFunction(() => Module.firstFrameMs > 0, null, { timeout: 20000 });
    await idle(page, cdp, browser.profile, 'on the title');
    const point = await screenPoint(page, 120, 150);
    await page.mouse.click(point.x, point.y);
    const state = await gameState(page);
    if (state.state !== 2) throw new Error('the click did not start play');
    await idle(page, cdp, browser.profile, 'in play (Free 1)');
    // What the same browser spends with a blank page, for comparison.
    await page.goto('about:blank');
    await idle(page, cdp, browser.profile, 'on a blank page');
  } finally {
    await browser.close();
  }
}

if (!existsSync(join(site, 'velquin.wasm'))) {
  console.error(`no built site in ${site}: run web/build.sh first`);
  process.exit(2);
}
sizes();
const server = await serveSite(site);
try {
  await firstFrames(server.url);
  await idleCpu(server.url);
} finally {
  server.close();
}
