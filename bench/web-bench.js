// The web page's figures (bench/web.sh runs this after building the wasm preset):
// - what the page loads, each file raw, gzip and brotli (best levels), and the total;
// - navigation to the calculator ready for input (its first focus given, the mark
//   "quelmire-ready") and to its first frame painted after that ("quelmire-shown") in headless
//   Chromium, beside the bare page (one label, one edit, one button, built the same way),
//   interleaved run by run, each load in a fresh browser context. The calculator lays its dialog
//   out before it is ready (its size decides where it opens); the bare page leaves its layout to
//   the frame, so the second figure compares the two with the layout done;
// - a whole command: the core's, as WebAssembly in the page and natively (command_bench), and the
//   real program's in the page, a click on Evaluate Damages through the page's queue, the
//   class library, the eight fields of the DOM and back.
//
//   node bench/web-bench.js BUILD_DIR [RUNS]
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
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.ico': 'image/x-icon'};

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname;
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const median = (values) => {
  const sorted = values.slice().sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(1);

function sizes(site) {
  console.log(`What the page loads (${site}), KB: raw, gzip -9, brotli -q 11`);
  const total = [0, 0, 0];
  for (const name of fs.readdirSync(site).sort()) {
    const data = fs.readFileSync(path.join(site, name));
    const row = [data.length, zlib.gzipSync(data, {level: 9}).length,
                 zlib.brotliCompressSync(data, {params: {
                   [zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length];
    row.forEach((v, i) => { total[i] += v; });
    console.log(`  ${name.padEnd(16)} ${row.map(kb).join(' / ')}`);
  }
  console.log(`  ${'total'.padEnd(16)} ${total.map(kb).join(' / ')}`);
}

async function main() {
  sizes(path.join(build, 'site'));
  const args = ['--headless=new', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quelmire-bench-'));
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: false,
                                          args, userDataDir});
  const servers = [];
  const urlOf = async (dir) => {
    const server = await serve(path.join(build, dir));
    servers.push(server);
    return `http://127.0.0.1:${server.address().port}/`;
  };
  try {
    const pages = {calculator: await urlOf('site'), bare: await urlOf('bench-sites/bare')};
    const times = {calculator: [], bare: []};
    const shown = {calculator: [], bare: []};
    const load = async (url) => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForSelector('html[data-ready="true"]');
      await page.waitForFunction(() => performance.getEntriesByName('quelmire-shown').length > 0);
      const marks = await page.evaluate(() => ['quelmire-ready', 'quelmire-shown'].map(
          (name) => performance.getEntriesByName(name)[0].startTime));
      await context.close();
      return marks;
    };
    await load(pages.calculator);  // warm-up, not counted
    await load(pages.bare);
    for (let i = 0; i < runs; ++i) {
      const order = i % 2 === 0 ? ['calculator', 'bare'] : ['bare', 'calculator'];
      for (const which of order) {
        const [ready, painted] = await load(pages[which]);
        times[which].push(ready);
        shown[which].push(painted);
      }
    }
    for (const [what, values] of [['ready (shown and focused)', times],
                                  ['shown (the next frame painted)', shown]]) {
      const calculator = median(values.calculator), bare = median(values.bare);
      console.log(`Navigation to ${what}, median of ${runs} interleaved loads, ms: calculator ` +
                  `${calculator.toFixed(1)}, bare page ${bare.toFixed(1)}, ratio ` +
                  `${(calculator / bare).toFixed(2)}`);
    }

    // The core's whole command, as WebAssembly in a page and natively.
    const page = await browser.newPage();
    const printed = [];
    page.on('console', (m) => printed.push(m.text()));
    await page.goto(await urlOf('bench-sites/command'));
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
