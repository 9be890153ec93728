// The browser build played in Debian's chromium as a player would: the title
// animation, a click into "Free 1", a piece dragged and turned with the
// mouse, the parallelogram flipped by a double tap, a piece moved with a
// finger, the whole Free 1 solution played in, keys, and the page's scaling.
//   node play.mjs SITE_DIR OUT_DIR
// Screenshots go to OUT_DIR/e2e_browser_*.png. Exit 0 when every check
// passes, 1 otherwise.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { gameState, launchBrowser, screenPoint, serveSite, waitForState } from './session.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node play.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
const here = dirname(fileURLToPath(import.meta.url));
const solveScript = join(here, '..', '..', 'scripts', 'solve_free1.replay');

const PARALLELOGRAM = 3;  // its kind number in the game's state
const TOP_BAR_OK = { x: 223, y: 13 };  // the top bar's OK button (screen pixels)

let failures = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok:  ' : 'FAIL:'} ${what}${!ok && detail ? ` (${detail})` : ''}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function shot(page, name) {
  const path = join(out, `e2e_browser_${name}.png`);
  await page.screenshot({ path });
  console.log(`screenshot: ${path}`);
}

// The page as DevTools' device metrics show it (Playwright's own screenshots
// would put its viewport back first).
async function cdpShot(cdp, name) {
  const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
  const path = join(out, `e2e_browser_${name}.png`);
  writeFileSync(path, Buffer.from(data, 'base64'));
  console.log(`screenshot: ${path}`);
}

// The canvas itself, at its own 240 x 320 pixels (exact, and quick enough to
// catch the title animation in flight).
async function canvasShot(page, name) {
  const data = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const path = join(out, `e2e_browser_${name}.png`);
  writeFileSync(path, Buffer.from(data.split(',')[1], 'base64'));
  console.log(`screenshot: ${path}`);
}

async function mouseAt(page, x, y) {
  const point = await screenPoint(page, x, y);
  await page.mouse.move(point.x, point.y);
}

// One line of a replay script, with the mouse (or the finger, through
// Chrome's touch input). Waits are doubled: the game answers
// in real time here, but a slow machine must not join two releases of the
// parallelogram into a double tap.
async function playLine(page, line, input) {
  const [op, ...args] = line.split(/\s+/);
  const n = args.map(Number);
  switch (op) {
    case 'wait': await sleep(n[0] * 2); break;
    case 'tap': await input.down(n[0], n[1]); await input.up(n[0], n[1]); break;
    case 'down': await input.down(n[0], n[1]); break;
    case 'move': await input.move(n[0], n[1]); break;
    case 'up': await input.up(n[0], n[1]); break;
    case 'drag': {
      const steps = n[4] || 10;
      await input.down(n[0], n[1]);
      for (let i = 1; i <= steps; i++) {
        await input.move(n[0] + Math.trunc((n[2] - n[0]) * i / steps), n[1] + Math.trunc((n[3] - n[1]) * i / steps));
      }
      await input.up(n[2], n[3]);
      break;
    }
    case 'shot': case 'state': break;
    default: throw new Error(`cannot play "${line}" in the page`);
  }
}

function mouseInput(page) {
  return {
    down: async (x, y) => { await mouseAt(page, x, y); await page.mouse.down(); },
    move: async (x, y) => mouseAt(page, x, y),
    up: async (x, y) => { await mouseAt(page, x, y); await page.mouse.up(); },
  };
}

// A finger, through the DevTools protocol's touch events: Chrome turns them
// into touch and pointer events as from a real screen.
function fingerInput(page, cdp) {
  let at = null;
  const send = async (type, x, y) => {
    const point = await screenPoint(page, x, y);
    at = point;
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ ...point, id: 1 }] });
  };
  return {
    down: (x, y) => send('touchStart', x, y),
    move: (x, y) => send('touchMove', x, y),
    up: async (x, y) => { await send('touchMove', x, y); await send('touchEnd', at.x, at.y); },
  };
}

function scriptLines() {
  return readFileSync(solveScript, 'utf8').split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean);
}

// The canvas holds the screen the game last showed, pixel for pixel (only
// the changed part is copied each time), and the page shows each game pixel
// as a block of factor x factor identical device pixels: nothing smoothed.
async function checkPicture(page, what) {
  const box = await page.locator('#screen').boundingBox();
  const shotData = (await page.screenshot({ clip: box })).toString('base64');
  const result = await page.evaluate(async (data) => {
    const game = document.getElementById('screen').getContext('2d').getImageData(0, 0, 240, 320).data;
    const shown = HEAPU8.subarray(VelquinWeb.pixels, VelquinWeb.pixels + 240 * 320 * 4);
    let stale = 0;
    for (let i = 0; i < game.length; i++) if (game[i] !== shown[i]) stale++;
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const page = context.getImageData(0, 0, image.width, image.height).data;
    const factor = image.width / 240;
    let blurred = 0;
    for (let y = 0; y < image.height; y++) {
      for (let x = 0; x < image.width; x++) {
        const p = (y * image.width + x) * 4;
        const g = (Math.floor(y / factor) * 240 + Math.floor(x / factor)) * 4;
        if (Math.abs(page[p] - game[g]) > 2 || Math.abs(page[p + 1] - game[g + 1]) > 2 ||
            Math.abs(page[p + 2] - game[g + 2]) > 2) blurred++;
      }
    }
    return { stale, blurred, width: image.width, height: image.height };
  }, shotData);
  check(`${what}: the canvas shows the game's last screen exactly`, result.stale === 0, `${result.stale} bytes differ`);
  check(`${what}: every game pixel is a crisp ${result.width / 240} x ${result.width / 240} block on the page`,
    result.blurred === 0 && result.width === 960 && result.height === 1280,
    `${result.blurred} of ${result.width} x ${result.height} device pixels differ`);
}

const pieceOf = (state, index) => state.pieces[index];
// The piece taken last is raised to the top of the stack.
const handled = (state) => state.stackOrder[6];
const parallelogram = (state) => state.pieces.findIndex((p) => p.kind === PARALLELOGRAM);

// Expected canvas placement for a viewport: a whole number of device pixels
// per game pixel, centred on a device pixel.
function expectedBox(width, height, ratio) {
  const factor = Math.max(1, Math.floor(Math.min(width * ratio / 240, height * ratio / 320)));
  return {
    factor,
    x: Math.round((width * ratio - 240 * factor) / 2) / ratio,
    y: Math.round((height * ratio - 320 * factor) / 2) / ratio,
    width: 240 * factor / ratio,
    height: 320 * factor / ratio,
  };
}

// The window (or the phone) and its device pixel ratio as DevTools sets them.
async function checkLayout(page, cdp, width, height, ratio, mobile = false) {
  await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile });
  await sleep(150);
  const box = await page.locator('#screen').boundingBox();
  const want = expectedBox(width, height, ratio);
  // Chrome lays out in 1/64 CSS pixel steps and snaps the picture to device pixels.
  const near = (a, b) => Math.abs(a - b) <= 1 / 32;
  const where = `${width} x ${height}${mobile ? ' (phone)' : ''} at ratio ${ratio}`;
  check(`${where}: the canvas is scaled ${want.factor}x and centred`,
    near(box.x, want.x) && near(box.y, want.y) && near(box.width, want.width) && near(box.height, want.height),
    `box ${JSON.stringify(box)}, wanted ${JSON.stringify(want)}`);
  const scroll = await page.evaluate(() => [document.scrollingElement.scrollWidth - innerWidth,
    document.scrollingElement.scrollHeight - innerHeight]);
  check(`${where}: the page has nothing to scroll`, scroll[0] <= 0 && scroll[1] <= 0, `${scroll}`);
}

async function main() {
  const server = await serveSite(site);
  const ratio = 2;
  const browser = await launchBrowser({ deviceScaleFactor: ratio, hasTouch: true });
  const problems = [];
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() !== 'error') return;
      // The optional Info.dat is not part of the site.
      if (/status of 404/.test(message.text())) return;
      problems.push(`console error: ${message.text()}`);
    });
    const cdp = await browser.context.newCDPSession(page);

    // The title animation: sampled inside the page from the first frame on,
    // so no round trip to the test can miss it.
    await page.addInitScript(() => {
      window.titleSamples = [];
      const sampler = setInterval(() => {
        if (!window.Module || !Module.firstFrameMs) return;
        const state = JSON.parse(UTF8ToString(Module._velquin_web_state()));
        titleSamples.push({ state: state.state, timer: state.timerRunning, pieces: JSON.stringify(state.pieces) });
        if (titleSamples.length === 3) window.titleInFlight = document.getElementById('screen').toDataURL('image/png');
        if (state.state !== 0 || titleSamples.length > 5000) clearInterval(sampler);
      }, 4);
    });
    await page.goto(server.url);
    await page.waitForFunction(() => Module.firstFrameMs > 0, null, { timeout: 20000 });
    const firstFrame = await page.evaluate(() => Module.firstFrameMs);
    console.log(`first frame on the canvas ${firstFrame.toFixed(0)} ms after navigation`);
    await page.waitForFunction(() => titleSamples.length && titleSamples[titleSamples.length - 1].state !== 0, null,
      { timeout: 20000 });
    const samples = await page.evaluate(() => titleSamples);
    const flying = samples.filter((s) => s.state === 0 && s.timer);
    check('the title animation runs with its timer', flying.length >= 2, `${flying.length} samples`);
    check('the pieces move during the title animation', new Set(flying.map((s) => s.pieces)).size >= 2);
    check('the title animation ends on the title screen', samples[samples.length - 1].state === 1);
    const inFlight = await page.evaluate(() => window.titleInFlight || '');
    if (inFlight) {
      writeFileSync(join(out, 'e2e_browser_title_in_flight.png'), Buffer.from(inFlight.split(',')[1], 'base64'));
      console.log(`screenshot: ${join(out, 'e2e_browser_title_in_flight.png')}`);
    }
    let state = await waitForState(page, (s) => s.state === 1 && !s.timerRunning, 'the title screen');
    check('the page title is "Velquin" on the title screen', await page.title() === 'Velquin', await page.title());
    await shot(page, 'title');

    // Idle means idle: nothing runs while the title screen waits.
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const before = await busy();
    await sleep(2000);
    const idleShare = (await busy() - before) / 2;
    check(`the idle title screen keeps the page's thread free (${(idleShare * 100).toFixed(2)}% busy)`, idleShare < 0.05);

    // A click starts Free 1.
    const mouse = mouseInput(page);
    await playLine(page, 'tap 120 150', mouse);
    state = await waitForState(page, (s) => s.state === 2, 'play');
    await page.waitForFunction(() => document.title === 'Free 1', null, { timeout: 5000 }).catch(() => {});
    check('a click starts "Free 1" (page title)', await page.title() === 'Free 1', await page.title());
    await shot(page, 'free1');
    await checkPicture(page, 'Free 1');

    // The solution, with checks on the way: the first drag, the first turn,
    // the double tap on the parallelogram, and the end.
    const lines = scriptLines();
    const firstDrag = lines.findIndex((l) => l.startsWith('drag'));
    let turned = false;
    let flipped = false;
    for (let line = firstDrag; line < lines.length; line++) {
      const text = lines[line];
      const previous = await gameState(page);
      if (text.startsWith('tap') && lines[line + 1] === text) {
        await playLine(page, text, mouse);
        await playLine(page, text, mouse);
        line++;
        const index = parallelogram(previous);
        const now = await waitForState(page, (s) => s.pieces[index].flipped !== previous.pieces[index].flipped,
          'the parallelogram to flip', 3000).catch(() => gameState(page));
        flipped = now.pieces[index].flipped !== previous.pieces[index].flipped;
        check('a double tap flips the parallelogram', flipped);
        await sleep(700);  // the squeeze animation
        await shot(page, 'flipped');
      } else if (text.startsWith('down')) {
        // A corner dragged round: the whole turn, down to up.
        while (!lines[line].startsWith('up')) await playLine(page, lines[line++], mouse);
        await playLine(page, lines[line], mouse);
        if (turned) continue;
        turned = true;
        const now = await waitForState(page, (s) => s.dragMode === 2, 'a turn', 3000).catch(() => gameState(page));
        const angle = pieceOf(now, handled(now)).angle;
        check('a piece dragged by its corner turns', now.dragMode === 2 && angle !== pieceOf(previous, handled(now)).angle,
          `drag mode ${now.dragMode}, angle ${angle}`);
        await shot(page, 'turned');
      } else {
        await playLine(page, text, mouse);
        if (line !== firstDrag) continue;
        const now = await waitForState(page, (s) => s.dragMode === 1 &&
          JSON.stringify(s.pieces) !== JSON.stringify(previous.pieces), 'a piece to move');
        const moved = pieceOf(now, handled(now));
        const was = pieceOf(previous, handled(now));
        const dx = (moved.x - was.x) * 34;
        const dy = (moved.y - was.y) * 34;
        const [x1, y1, x2, y2] = text.split(/\s+/).slice(1, 5).map(Number);
        check('a piece dragged with the mouse follows it', Math.abs(dx - (x2 - x1)) <= 5 && Math.abs(dy - (y2 - y1)) <= 5,
          `moved ${dx.toFixed(1)}, ${dy.toFixed(1)} px for ${x2 - x1}, ${y2 - y1}`);
        await shot(page, 'dragged');
      }
    }
    check('the script turned a piece and flipped the parallelogram', turned && flipped);
    await page.waitForFunction(() => document.title === 'Completed', null, { timeout: 5000 }).catch(() => {});
    state = await gameState(page);
    check('the Free 1 solution brings the "Completed" message', await page.title() === 'Completed' && state.solvedShown,
      `title "${await page.title()}", solvedShown ${state.solvedShown}`);
    await shot(page, 'completed');

    // Return reaches the message box.
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.title === 'Free 1', null, { timeout: 5000 }).catch(() => {});
    check('Return closes the message and the solved figure stays', await page.title() === 'Free 1', await page.title());
    await shot(page, 'solved');
    await checkPicture(page, 'after the solution');

    // A finger moves a piece (Chrome's touch input, not the mouse).
    await page.evaluate(() => {
      window.pointerTypes = [];
      document.getElementById('screen').addEventListener('pointerdown', (e) => window.pointerTypes.push(e.pointerType));
    });
    const finger = fingerInput(page, cdp);
    const beforeTouch = await gameState(page);
    await playLine(page, 'drag 120 200 60 140 10', finger);
    const afterTouch = await waitForState(page, (s) => s.dragMode === 1 &&
      JSON.stringify(s.pieces) !== JSON.stringify(beforeTouch.pieces), 'a piece moved by touch', 5000)
      .catch(() => gameState(page));
    const touched = pieceOf(afterTouch, handled(afterTouch));
    const untouched = pieceOf(beforeTouch, handled(afterTouch));
    check('touch input moves a piece', Math.abs((touched.x - untouched.x) * 34 + 60) <= 5 &&
      Math.abs((touched.y - untouched.y) * 34 + 60) <= 5, `moved ${(touched.x - untouched.x) * 34}, ${(touched.y - untouched.y) * 34}`);
    check('that was touch input', (await page.evaluate(() => window.pointerTypes)).includes('touch'));
    const steady = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    check('touch neither scrolls nor zooms the page', steady[0] === 0 && steady[1] === 0 && steady[2] === 1, `${steady}`);
    await shot(page, 'touch');

    // The shell's steps: they run once its state keys are in the game.
    await shellSteps(page, mouse, browser.context);

    // The canvas follows the window.
    await checkLayout(page, cdp, 1000, 800, 2);
    await checkLayout(page, cdp, 333, 450, 2);
    await cdpShot(cdp, 'small_window');
    await checkLayout(page, cdp, 500, 700, 1.5);
    await checkLayout(page, cdp, 390, 844, 3, true);
    await cdpShot(cdp, 'phone');
    await cdp.send('Emulation.clearDeviceMetricsOverride');
    await sleep(150);
    await checkLayout(page, cdp, 480, 700, ratio);

    // Control+letter keys reach the accelerators: Ctrl+Q ends the game.
    await page.keyboard.press('Control+q');
    const ended = await page.waitForFunction(() => document.body.classList.contains('ended'), null, { timeout: 5000 })
      .then(() => true, () => false);
    check('Ctrl+Q ends the game and the page says so', ended);
    await shot(page, 'ended');
    check('no errors in the page', problems.length === 0, problems.join('; '));
    await dataFiles(browser.context);
  } finally {
    await browser.close();
    server.close();
  }
}

// The data files beside the page: missing bitmaps are tolerated as on the
// desktop, and an Info.dat the site has reaches the program's directory.
async function dataFiles(context) {
  const info = 'Velquin in the browser test\r\nsecond line\r\n';
  const server = await serveSite(site, { hide: ['Background.bmp', 'VelquinLogo.bmp'], extra: { 'Info.dat': info } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => Module.firstFrameMs > 0, null, { timeout: 20000 });
    const state = await waitForState(page, (s) => s.state === 1, 'the title screen without bitmaps');
    check('without Background.bmp and VelquinLogo.bmp the game starts and shows its title screen',
      state.state === 1 && errors.length === 0, errors.join('; '));
    const files = await page.evaluate(() => ['Background.bmp', 'VelquinLogo.bmp', 'Info.dat'].map((name) => {
      const found = FS.analyzePath(`/velquin/${name}`);
      return found.exists ? new TextDecoder().decode(FS.readFile(`/velquin/${name}`)) : null;
    }));
    check('the missing bitmaps are not there, Info.dat is, as the site serves it',
      files[0] === null && files[1] === null && files[2] === info, JSON.stringify(files));
    await shot(page, 'no_bitmaps');
  } finally {
    await page.close();
    server.close();
  }
}

// The menu bar: a tooltip on hover, Tools > Figures > Next, Next on the
// toolbar, Choose Figure with a pick, About through Ctrl+A, and Help in a
// new tab. Places come from the game's own state (toolbar and menu
// rectangles), except the sheet's cell.
async function shellSteps(page, mouse, context) {
  let state = await gameState(page);
  const button = (s, command) => s.toolbar.find((b) => b.command === command);
  const middle = ([l, t, r, b]) => ({ x: Math.trunc((l + r) / 2), y: Math.trunc((t + b) / 2) });
  const tapRect = async (rect) => {
    const p = middle(rect);
    await playLine(page, `tap ${p.x} ${p.y}`, mouse);
  };
  const figure = state.figureIndex;
  check('the menu bar is there', state.toolsButton !== null && state.toolbar.length === 7, JSON.stringify(state.toolbar));

  // A mouse resting on Next shows its tooltip: the screen changes above the bar.
  const before = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  const hint = middle(button(state, 40005).rect);
  await mouseAt(page, hint.x, hint.y);
  await sleep(1200);
  const after = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  check('a mouse resting on a toolbar button shows its tooltip', before !== after);
  await shot(page, 'tooltip');
  await mouseAt(page, 120, 150);

  // Tools > Figures > Next.
  await tapRect(state.toolsButton);
  state = await waitForState(page, (s) => s.menu !== null, 'the Tools menu', 5000).catch(() => gameState(page));
  check('Tools opens its menu', state.menu && state.menu.map((i) => i.text).join(',') === 'Exit,Hint,Figures,Help,About,How to ',
    JSON.stringify(state.menu));
  await shot(page, 'tools_menu');
  await tapRect(state.menu.find((i) => i.text === 'Figures').rect);
  state = await waitForState(page, (s) => s.menu && s.menu[0].text === 'Previous', 'the Figures submenu', 5000)
    .catch(() => gameState(page));
  await shot(page, 'figures_menu');
  await tapRect(state.menu.find((i) => i.text === 'Next').rect);
  state = await waitForState(page, (s) => s.menu === null && s.figureIndex === figure + 1, 'Next from the menu', 5000)
    .catch(() => gameState(page));
  check('Tools > Figures > Next moves on to "Free 2"', state.figureIndex === 1 && await page.title() === 'Free 2',
    await page.title());

  await tapRect(button(state, 40005).rect);
  state = await waitForState(page, (s) => s.figureIndex === 2, 'Next from the toolbar', 5000).catch(() => gameState(page));
  check('Next on the toolbar moves on to "Free 3"', state.figureIndex === 2 && await page.title() === 'Free 3', await page.title());
  await shot(page, 'toolbar_next');

  await tapRect(button(state, 40009).rect);
  state = await waitForState(page, (s) => s.dialog !== null, 'Choose Figure', 5000).catch(() => gameState(page));
  check('Select figure on the toolbar opens Choose Figure', state.dialog && state.dialog.title === 'Choose Figure',
    JSON.stringify(state.dialog));
  await shot(page, 'choose_figure');
  await playLine(page, `tap ${CHOOSE_FIGURE_FOURTH_CELL.x} ${CHOOSE_FIGURE_FOURTH_CELL.y}`, mouse);
  state = await waitForState(page, (s) => s.dialog === null, 'the pick to close the dialog', 5000).catch(() => gameState(page));
  check('a picked figure is loaded', state.dialog === null && state.figureIndex === 3 && await page.title() === 'Free 4',
    `${await page.title()}, figure ${state.figureIndex}`);

  await page.keyboard.press('Control+a');
  state = await waitForState(page, (s) => s.dialog !== null, 'About', 5000).catch(() => gameState(page));
  check('Ctrl+A opens About', state.dialog !== null && state.dialog.title === 'About Velquin', JSON.stringify(state.dialog));
  await shot(page, 'about');
  await playLine(page, `tap ${TOP_BAR_OK.x} ${TOP_BAR_OK.y}`, mouse);
  state = await waitForState(page, (s) => s.dialog === null, 'About to close', 5000).catch(() => gameState(page));
  check('its Done button closes About', state.dialog === null && await page.title() === 'Free 4', await page.title());

  // Help opens the site's Help.htm in a new tab.
  const opened = context.waitForEvent('page', { timeout: 5000 }).catch(() => null);
  await tapRect(button(state, 40012).rect);
  const help = await opened;
  if (help) await help.waitForLoadState().catch(() => {});
  check('Help opens Help.htm in a new tab', help !== null && /\/Help\.htm$/.test(help.url()) &&
    /Velquin/.test(await help.title().catch(() => '')), help ? help.url() : 'no tab');
  if (help) {
    await help.screenshot({ path: join(out, 'e2e_browser_help.png') });
    console.log(`screenshot: ${join(out, 'e2e_browser_help.png')}`);
    await help.close();
  }
}

// The middle of the fourth cell of the Choose Figure sheet's first row, in
// screen pixels (the desktop's end-to-end test taps the same place).
const CHOOSE_FIGURE_FOURTH_CELL = { x: 140, y: 86 };

try {
  await main();
} catch (error) {
  console.log(`FAIL: ${error.stack || error}`);
  failures++;
}
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
