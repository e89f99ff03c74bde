// What the page's browser tests share (page_tests.js, ui_tests.js): the browser and its driver
// found or the test skipped, a static server on 127.0.0.1, Chromium started headless with a
// fresh profile, the checks, and the loop that runs the scenarios and prints one line each and a
// closing "N passed, N failed". The scenarios are each file's own.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const kChromium = process.env.QUELMIRE_CHROMIUM || '/usr/bin/chromium';

// Loads the named npm packages, or skips the test (77) where they or the browser are missing,
// except under CI=true or QUELMIRE_NO_SKIP=1 (scripts/check), where a skip would hide that
// nothing ran.
function requireBrowser(...packages) {
  const maySkip = process.env.CI !== 'true' && process.env.QUELMIRE_NO_SKIP !== '1';
  const skip = (why) => {
    console.log(`${why}: ${maySkip ? 'skipped' : 'failed, as this run must not skip it'}`);
    process.exit(maySkip ? 77 : 1);
  };
  let loaded;
  try {
    loaded = packages.map((name) => (name.endsWith('.js') ? require.resolve(name) : require(name)));
  } catch (error) {
    skip(`${packages.join(' or ')} is not installed (scripts/wasm-check installs it)`);
  }
  if (!fs.existsSync(kChromium)) skip(`no browser at ${kChromium} (Debian: chromium)`);
  return loaded;
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.ico': 'image/x-icon',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static server for one folder on a free port of 127.0.0.1; `headers` are added to every answer.
// It counts the requests for each path (server.requests) and gives its address (server.url).
function serve(root, headers = {}) {
  const requests = {};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests[name] = (requests[name] || 0) + 1;
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             ...headers});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      server.requests = requests;
      resolve(server);
    });
  });
}

class Failure extends Error {}
function check(condition, what) {
  if (!condition) throw new Failure(what);
}
function equal(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    throw new Failure(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

// Chromium, headless with a fresh profile (userDataDir, for the caller to remove), its pages
// `viewport` in size (null: the window's own).
async function startChromium(puppeteer, viewport) {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--headless=new'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quelmire-chromium-'));
  const browser = await puppeteer.launch({executablePath: kChromium, headless: false, args,
                                          userDataDir, defaultViewport: viewport});
  return {browser, userDataDir};
}

// Runs each [name, run] scenario in a browser context of its own, as run({browser, context}),
// then `after` (for pictures), and exits with the result.
async function runScenarios(puppeteer, scenarios, after) {
  const {browser, userDataDir} = await startChromium(puppeteer, {width: 1280, height: 800});
  let passed = 0, failed = 0;
  try {
    for (const [name, run] of scenarios) {
      const context = await browser.createBrowserContext();
      try {
        await run({browser, context});
        ++passed;
        console.log(`ok   ${name}`);
      } catch (error) {
        ++failed;
        console.log(`FAIL ${name}\n     ${error.message}`);
      }
      await context.close();
    }
    if (after) await after(browser);
  } finally {
    await browser.close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

// Page errors and console errors, into `errors`.
function watch(page, errors) {
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()}`);
  });
}

module.exports = {requireBrowser, serve, Failure, check, equal, startChromium, runScenarios,
                  watch};
