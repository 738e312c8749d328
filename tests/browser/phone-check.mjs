// The controller page in a real browser: Debian's chromium, headless, at a phone's size, against
// the game started with its phones on 127.0.0.1. Takes a picture of every state of the page, then
// drags seat 2's joystick with touch events and passes once the game reports that seat 2 moved.
// usage: node phone-check.mjs CORNERPARTY OUT_DIR [--all-states]
//   --all-states also plays two autoplayed matches to the end for the tap button, score, lives
//   and results pictures (a few minutes of real time).
// Exits 77 (skipped) when chromium is missing.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [game, outDir, ...flags] = process.argv.slice(2);
const allStates = flags.includes('--all-states');
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
if (!game || !outDir) {
  console.error('usage: node phone-check.mjs CORNERPARTY OUT_DIR [--all-states]');
  process.exit(2);
}
if (!fs.existsSync(chromiumPath)) {
  console.log(`SKIP: no chromium at ${chromiumPath} (scripts/setup installs Debian's chromium)`);
  process.exit(77);
}
const { chromium } = createRequire(import.meta.url)('playwright-core');
fs.mkdirSync(outDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'cp-phones-'));

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

// Starts the game with phones on 127.0.0.1 and resolves once it prints the controller address.
function startGame(name, extra, script) {
  const scriptFile = path.join(work, `${name}.txt`);
  fs.writeFileSync(scriptFile, script);
  const args = ['--phones-bind', '127.0.0.1', '--phones-port', '0', '--data-dir', path.join(work, name),
    '--script', scriptFile, ...extra];
  const child = spawn(game, args, {
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const run = { child, out: '', address: null, exited: null };
  run.exit = new Promise((resolve) => child.on('exit', (code, signal) => { run.exited = code ?? signal; resolve(run.exited); }));
  child.stderr.on('data', (d) => { run.out += d; });
  run.ready = new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => {
      run.out += d;
      const m = /^phones (http:\/\/127\.0\.0\.1:\d+\/\?code=[A-Z0-9]+)$/m.exec(run.out);
      if (m && !run.address) { run.address = m[1]; resolve(run.address); }
    });
    run.exit.then(() => reject(new Error(`the game ended before its phones were up:\n${run.out.slice(-2000)}`)));
    setTimeout(() => reject(new Error('the game printed no phones address within 30 s')), 30000).unref();
  });
  return run;
}

async function until(what, check, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  fail(`timed out waiting for ${what}`);
}

const visible = (page, id) => page.evaluate((i) => !document.getElementById(i).hidden, id);
const shot = async (page, name) => {
  await page.waitForTimeout(150);
  await page.screenshot({ path: path.join(outDir, `${name}.png`) });
  console.log(`picture ${name}.png (${((Date.now() - started) / 1000).toFixed(1)} s)`);
};

async function phone(browser) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return { context, page, touch };
}

const started = Date.now();
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
const runs = [];
try {
  // 1. The menu: pick a seat, wait for a game; a second phone sees the seat taken; a wrong code;
  //    the game going away.
  const menu = startGame('menu', [], 'wait 120\n');
  runs.push(menu);
  const address = await menu.ready;
  const a = await phone(browser);
  await a.page.goto(address);
  await until('the seats', () => visible(a.page, 'pick'));
  await shot(a.page, '01_pick_seat');
  await a.page.tap('button[data-seat="player2"]');
  await until('the waiting screen', () => visible(a.page, 'wait'));
  await shot(a.page, '02_menu_waiting');
  const b = await phone(browser);
  await b.page.goto(address);
  await until('the second phone\'s seats', () => visible(b.page, 'pick'));
  if (!(await b.page.isDisabled('button[data-seat="player2"]'))) fail('seat 2 is offered again while taken');
  await shot(b.page, '03_pick_seat_taken');
  const wrong = await phone(browser);
  await wrong.page.goto(address.replace(/code=[A-Z0-9]+/, 'code=WRONG'));
  await until('the refusal', () => visible(wrong.page, 'gone'), 10);
  await shot(wrong.page, '04_wrong_code');
  menu.child.kill('SIGTERM');
  await menu.exit;
  await until('the reconnecting screen', () => visible(a.page, 'gone'));
  await shot(a.page, '05_reconnecting');
  for (const p of [a, b, wrong]) await p.context.close();

  // 2. A maze match: seat 2 claimed from the phone, its joystick dragged by touch; the game ends
  //    the run with exit code 0 once seat 2's figure has moved.
  const match = startGame('match', ['--play', 'Maze', '--players', '2'],
    'wait-log 90 PhoneSeats: player2 moved from its phone\nwait 3\nquit\n');
  runs.push(match);
  const p = await phone(browser);
  await p.page.goto(await match.ready);
  await until('the seats', () => visible(p.page, 'pick'));
  await p.page.tap('button[data-seat="player2"]');
  await until('the joystick', () => visible(p.page, 'stick'), 40);
  await shot(p.page, '06_match_joystick');
  const box = await p.page.locator('#stick').boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await p.touch('touchStart', [{ x, y, id: 1 }]);
  for (let i = 1; i <= 10; ++i) await p.touch('touchMove', [{ x: x + 9 * i, y: y - 4 * i, id: 1 }]);
  // A second finger on the stick changes nothing: the first one steers.
  await p.touch('touchStart', [{ x: x + 90, y: y - 40, id: 1 }, { x: x - 100, y: y + 100, id: 2 }]);
  await shot(p.page, '07_match_joystick_pushed');
  const moved = await Promise.race([match.exit, new Promise((r) => setTimeout(() => r('timeout'), 60000).unref())]);
  await p.touch('touchEnd', []);
  if (moved !== 0) fail(`the game did not report seat 2 moving (exit ${moved}):\n${match.out.slice(-3000)}`);
  if (!/PhoneServer: phone \d+ plays player2/.test(match.out)) fail('the game never logged seat 2 taken');
  console.log('seat 2 moved from the phone');
  await p.context.close();

  // 3. With --all-states: a tap game with score and lives, through to its results.
  if (allStates) {
    const tap = startGame('tap', ['--play', 'KnifesHit', '--players', '2', '--autoplay'], 'wait 300\n');
    runs.push(tap);
    const t = await phone(browser);
    await t.page.goto(await tap.ready);
    await until('the seats', () => visible(t.page, 'pick'));
    await t.page.tap('button[data-seat="player1"]');
    await until('the countdown or the button', () => t.page.evaluate(() =>
      document.getElementById('wait-title').textContent === 'Get ready!' || !document.getElementById('tap').hidden), 40);
    if (await visible(t.page, 'wait')) await shot(t.page, '08_countdown');
    await until('the tap button', () => visible(t.page, 'tap'), 40);
    await t.touch('touchStart', [{ x: 195, y: 450, id: 1 }]);
    await shot(t.page, '09_match_tap_pressed');
    await t.touch('touchEnd', []);
    await until('the results', () => t.page.evaluate(() => document.getElementById('wait-title').textContent === 'Match over'), 200);
    await shot(t.page, '10_results');
    tap.child.kill('SIGTERM');
    await tap.exit;
    await t.context.close();
  }
} catch (e) {
  if (!process.exitCode) {
    console.error(`FAIL: ${e.message}`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
  for (const r of runs) if (r.exited === null) r.child.kill('SIGKILL');
  fs.rmSync(work, { recursive: true, force: true });
}
if (!process.exitCode) console.log('browser check passed');
