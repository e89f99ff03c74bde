// The web page's figures (bench/web.sh runs this after building the wasm preset):
// - what the page loads, each file raw, gzip and brotli (best levels), and the total, for the one
//   page that ships (site/quelmire.html) and the split site (site-split/);
// - navigation to the calculator ready for input (its first focus given, the mark
//   "quelmire-ready") and to its first frame painted after that ("quelmire-shown") in headless
//   Chromium, beside the bare page (one label, one edit, one button, built the same way and made
//   into a page the same way), both as one file and split, served compressed as a static host
//   serves them (brotli or gzip, as the browser asks), on the loopback link and under Slow 3G
//   (Chromium's own throttling: 2 s round trip, about 50 KB/s), interleaved run by run, each load
//   in a fresh browser context. Both are laid out before they are ready, since Chromium lays a
//   page out to give the first focus; the second figure adds the first frame;
// - where the calculator's time goes: the document downloaded, parsed with its scripts run, the
//   WebAssembly compiled and instantiated (timed around WebAssembly's own calls), the program's
//   start to ready (its dialog built and laid out) and the first frame;
// - a whole command: the core's, as WebAssembly in the page and natively (command_bench), and the
//   real program's in the page, a click on Evaluate Damages through the page's queue, the
//   class library, the eight fields of the DOM and back.
//
//   node bench/web-bench.js BUILD_DIR [RUNS [SLOW_RUNS]]
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const build = path.resolve(process.argv[2] || 'build/wasm');
const runs = Number(process.argv[3] || 15);
const slowRuns = Number(process.argv[4] || 5);
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.ico': 'image/x-icon', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};
const kBrotli = {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}};

// A static server for one folder, answering with brotli or gzip (best levels, made once) where the
// browser accepts them, as a host with precompressed files does; it notes the encodings it used.
const encodingsUsed = new Set();
function serve(root) {
  const packed = {};
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname;
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file)) return response.writeHead(404).end();
    const accepts = String(request.headers['accept-encoding'] || '');
    const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : 'identity';
    const key = `${file}:${encoding}`;
    if (!packed[key]) {
      const data = fs.readFileSync(file);
      packed[key] = encoding === 'br' ? zlib.brotliCompressSync(data, kBrotli)
                  : encoding === 'gzip' ? zlib.gzipSync(data, {level: 9}) : data;
    }
    encodingsUsed.add(encoding);
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             'Content-Encoding': encoding, 'Content-Length': packed[key].length,
                             'Cache-Control': 'no-store'});
    response.end(packed[key]);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const median = (values) => {
  const sorted = values.slice().sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(1);

function sizes(site, names, what) {
  console.log(`${what} (${site}), KB: raw, gzip -9, brotli -q 11`);
  const total = [0, 0, 0];
  for (const name of names) {
    const data = fs.readFileSync(path.join(site, name));
    const row = [data.length, zlib.gzipSync(data, {level: 9}).length,
                 zlib.brotliCompressSync(data, kBrotli).length];
    row.forEach((v, i) => { total[i] += v; });
    console.log(`  ${name.padEnd(22)} ${row.map(kb).join(' / ')}`);
  }
  if (names.length > 1) console.log(`  ${'total'.padEnd(22)} ${total.map(kb).join(' / ')}`);
  return total;
}

// Times taken inside a load, from the page's own clocks: WebAssembly's compile and instantiate
// wrapped before the page's scripts run, from the first call's start to the last one's end.
function timeWebAssembly() {
  const wrap = (name) => {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      const start = performance.now();
      const times = window.qmWasmTimes || (window.qmWasmTimes = {start});
      return original.apply(this, args).then((result) => {
        times.end = performance.now();
        return result;
      });
    };
  };
  ['compileStreaming', 'instantiateStreaming', 'instantiate'].forEach(wrap);
}

async function main() {
  const shipped = sizes(path.join(build, 'site'), ['quelmire.html'], 'The one page that ships');
  console.log(`  the target, at most 48 KB with brotli: ${shipped[2] <= 48 * 1024 ? 'met' : 'MISSED'}`);
  sizes(path.join(build, 'site'), fs.readdirSync(path.join(build, 'site')).filter(
      (n) => !/^(quelmire\.html|README\.txt|LICENSE\.txt)$/.test(n)).sort(),
        'What a served page fetches after it is ready, for installing and offline use');
  sizes(path.join(build, 'site-split'), fs.readdirSync(path.join(build, 'site-split')).sort(),
        'The split site');
  const args = ['--headless=new', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quelmire-bench-'));
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: false,
                                          args, userDataDir});
  const servers = [];
  const urlOf = async (dir, entry = '') => {
    const server = await serve(path.join(build, dir));
    servers.push(server);
    return `http://127.0.0.1:${server.address().port}/${entry}`;
  };
  try {
    const pages = {
      calculator: await urlOf('site', 'quelmire.html'),
      bare: await urlOf('bench-sites/bare', 'bare_page.html'),
      'calculator split': await urlOf('site-split'),
      'bare split': await urlOf('bench-sites/bare-split'),
    };
    const load = async (url, network) => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(timeWebAssembly);
      if (network) await page.emulateNetworkConditions(network);
      await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 120000});
      await page.waitForSelector('html[data-ready="true"]', {timeout: 120000});
      await page.waitForFunction(() => performance.getEntriesByName('quelmire-shown').length > 0);
      const marks = await page.evaluate(() => {
        const mark = (name) => performance.getEntriesByName(name)[0].startTime;
        const navigation = performance.getEntriesByType('navigation')[0];
        const wasm = window.qmWasmTimes || {start: NaN, end: NaN};
        return {ready: mark('quelmire-ready'), shown: mark('quelmire-shown'),
                downloaded: navigation.responseEnd, parsed: navigation.domInteractive,
                wasmStart: wasm.start, wasmEnd: wasm.end};
      });
      await context.close();
      return marks;
    };
    for (const [network, count] of [[null, runs],
                                    [puppeteer.PredefinedNetworkConditions['Slow 3G'], slowRuns]]) {
      const link = network ? 'Slow 3G' : 'the loopback link';
      const times = {};
      for (const name of Object.keys(pages)) {
        times[name] = [];
        await load(pages[name], network);  // warm-up, not counted
      }
      for (let i = 0; i < count; ++i) {
        const order = Object.keys(pages);
        if (i % 2) order.reverse();
        for (const name of order) times[name].push(await load(pages[name], network));
      }
      const med = (name, key) => median(times[name].map((t) => t[key]));
      for (const [what, key] of [['ready (shown and focused)', 'ready'],
                                 ['shown (the next frame painted)', 'shown']]) {
        for (const [calculator, bare] of [['calculator', 'bare'], ['calculator split', 'bare split']]) {
          console.log(`Navigation to ${what} on ${link}, median of ${count} interleaved loads, ms: ` +
                      `${calculator} ${med(calculator, key).toFixed(1)}, ${bare} ` +
                      `${med(bare, key).toFixed(1)}, ratio ` +
                      `${(med(calculator, key) / med(bare, key)).toFixed(2)}`);
        }
      }
      for (const name of Object.keys(pages)) {
        const parts = [
          ['document downloaded', 0, med(name, 'downloaded')],
          ['parsed, scripts run', med(name, 'downloaded'), med(name, 'parsed')],
          ['to the WebAssembly call', med(name, 'parsed'), med(name, 'wasmStart')],
          ['compiled and instantiated', med(name, 'wasmStart'), med(name, 'wasmEnd')],
          ['program start to ready', med(name, 'wasmEnd'), med(name, 'ready')],
          ['first frame', med(name, 'ready'), med(name, 'shown')],
        ];
        console.log(`  where the ${name}'s time goes on ${link} (medians, ms): ` +
                    parts.map(([what, from, to]) => `${what} ${(to - from).toFixed(1)}`).join(', '));
      }
    }
    console.log(`  served with: ${Array.from(encodingsUsed).join(', ')}`);

    // The core's whole command, as WebAssembly in a page and natively.
    const page = await browser.newPage();
    const printed = [];
    page.on('console', (m) => printed.push(m.text()));
    await page.goto(await urlOf('bench-sites/command'));  // split: only its console counts
    await page.waitForFunction(() => true);
    for (let wait = 0; wait < 200 && printed.length < 2; ++wait) {
      await new Promise((r) => setTimeout(r, 50));
    }
    const native = execFileSync(path.join(build, 'tests/cross_check/native/command_bench'))
                       .toString().trim().split('\n');
    const parse = (lines) => Object.fromEntries(lines.map((l) => l.split(' ')).map(
        ([name, ns]) => [name, Number(ns)]));
    const inPage = parse(printed.filter((l) => /^Evaluate/.test(l)));
    const nativeTimes = parse(native);
    for (const name of Object.keys(nativeTimes)) {
      console.log(`${name}, the core's whole command, ns: in the page ${inPage[name]}, native ` +
                  `${nativeTimes[name]}, ratio ${(inPage[name] / nativeTimes[name]).toFixed(2)}`);
    }

    // The real program's command in the page.
    await page.goto(pages.calculator);
    await page.waitForSelector('html[data-ready="true"]');
    const perCommand = await page.evaluate(() => {
      const set = (name, text) => {
        document.querySelector(`input[aria-label="${name}"]`).value = text;
      };
      const button = Array.from(document.querySelectorAll('button'))
                         .filter((b) => b.textContent === 'Evaluate Damages')[0];
      const rounds = 2000;
      const start = performance.now();
      for (let i = 0; i < rounds; ++i) {
        set('Param', '75');
        set('Min. Value', '256');
        set('Max. Value', '512');
        button.click();
      }
      return (performance.now() - start) * 1e6 / rounds;
    });
    console.log(`EvaluateDamages, a click in the real page through the class library and the ` +
                `DOM, ns: ${perCommand.toFixed(0)} (ratio to the native core's command ` +
                `${(perCommand / nativeTimes.EvaluateDamages).toFixed(1)})`);
    await page.close();
  } finally {
    servers.forEach((s) => s.close());
    await browser.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
