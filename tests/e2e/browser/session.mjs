// What the browser test and the browser benchmark share: the built site
// served on 127.0.0.1, Debian's chromium with a fresh profile, the game's
// state and screen points, and the CPU time of the browser's processes.
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';

import { chromium } from 'playwright-core';

export const CHROMIUM = process.env.VELQUIN_CHROMIUM || '/usr/bin/chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.bmp': 'image/bmp',
  '.dat': 'application/octet-stream',
};

// A plain static server for the site folder on a free loopback port.
// hide: names served as missing; extra: name -> content served besides.
export async function serveSite(root, { hide = [], extra = {} } = {}) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const name = path.slice(1);
    if (hide.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    if (name in extra) {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream' }).end(extra[name]);
      return;
    }
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Chromium as the test runs it: headless, no GPU, nothing that talks to
// the network, a new empty profile that is removed afterwards.
export async function launchBrowser(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'velquin-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width: 480, height: 700 },
    ...options,
  });
  return {
    context,
    profile,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// CPU time (ms) used so far by the processes of the browser started with
// this profile, by kind: "browser", "renderer" (the pages), "gpu-process",
// "utility" and so on.
export function browserCpuMs(profile) {
  const tick = 100;  // clock ticks per second on Linux
  const byKind = {};
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      // Children carry no profile argument; their parent does.
      if (!command.includes(profile) && !isChildOfProfile(pid, profile)) continue;
      const kind = (command.match(/--type=([a-z-]+)/) || [null, 'browser'])[1];
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      byKind[kind] = (byKind[kind] || 0) + (Number(fields[11]) + Number(fields[12])) * 1000 / tick;
    } catch {
      // the process ended meanwhile
    }
  }
  return byKind;
}

function isChildOfProfile(pid, profile) {
  for (let depth = 0; depth < 4; depth++) {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    pid = stat.split(') ')[1].split(' ')[1];
    if (pid === '0' || pid === '1') return false;
    if (readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profile)) return true;
  }
  return false;
}

// The game's state (the replay tool's JSON).
export async function gameState(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._velquin_web_state())));
}

// Page coordinates (CSS pixels) of the middle of a screen pixel.
export async function screenPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 240, y: box.y + (y + 0.5) * box.height / 320 };
}

// Waits until test() holds for the game's state; gives the last state.
export async function waitForState(page, test, what, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let state;
  for (;;) {
    state = await gameState(page);
    if (test(state)) return state;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; state: ${JSON.stringify(state)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
