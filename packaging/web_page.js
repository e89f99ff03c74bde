// Runs at build time (Node): writes a site's page from the page template, and the service worker
// of the installable site.
//
//   node web_page.js page TEMPLATE MANIFEST SCRIPT FAVICON OUT [--single-file WASM] [--installable]
//   node web_page.js worker TEMPLATE OUT FILE...
//
// A page either names its script (the split site: SCRIPT and its .wasm beside it are fetched) or,
// with --single-file, holds everything: the script itself and the program as gzip in base64 (which
// the page unpacks as it compiles), so that it works from disk and from any host in one request.
// Either holds FAVICON as a data URL. --installable makes it offer the manifest and the
// service worker where it is served. The theme colour is the manifest's.
//
// The worker gets the list of FILEs to keep (names relative to OUT's folder) with each one's
// SHA-256 (as a fetch's integrity), and a version made from their contents, so that a change to
// any of them installs a new cache.
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

function fill(template, values) {
  return template.replace(/@([A-Z_]+)@/g, (whole, name) => {
    if (!(name in values)) throw new Error(`the template names @${name}@, which is not known`);
    return values[name];
  });
}

// Text to go inside a script element: nothing in it may end the element early.
function scriptText(text) {
  if (/<!--/.test(text)) throw new Error('a script holds "<!--", which HTML reads inside a script');
  return text.replace(/<\/(script)/gi, '<\\/$1');
}

// The template without what only its reader needs: comments (HTML, CSS, and JavaScript comments on
// lines of their own) and indentation.
function compact(template) {
  return template.replace(/<!--[\s\S]*?-->\n?/g, '')
      .replace(/\/\*[\s\S]*?\*\/\n?/g, '')
      .replace(/^[ \t]*\/\/.*\n/gm, '')
      .replace(/^[ \t]+/gm, '');
}

function page(args) {
  const [template, manifestPath, script, favicon, out, ...options] = args;
  const at = options.indexOf('--single-file');
  const wasm = at >= 0 ? options[at + 1] : null;
  const manifest = JSON.parse(fs.readFileSync(manifestPath, 'utf8'));
  const values = {
    THEME_COLOUR: manifest.theme_color,
    INSTALLABLE: String(options.includes('--installable')),
    INLINE: String(wasm !== null),
    WASM: path.basename(script).replace(/\.js$/, '.wasm'),
  };
  // The favicon in the page: no request for it, and none again when the program sets its icon.
  values.FAVICON = 'data:image/x-icon;base64,' + fs.readFileSync(favicon).toString('base64');
  if (wasm) {
    const packed = zlib.gzipSync(fs.readFileSync(wasm), {level: 9}).toString('base64');
    values.WASM_DATA = `<script type="application/octet-stream" id="qm-wasm">${packed}</script>`;
    values.PROGRAM = `<script>${scriptText(fs.readFileSync(script, 'utf8'))}</script>`;
  } else {
    values.WASM_DATA = '';
    values.PROGRAM = `<script src="${path.basename(script)}" async></script>`;
  }
  fs.writeFileSync(out, fill(compact(fs.readFileSync(template, 'utf8')), values));
}

function worker(args) {
  const [template, out, ...files] = args;
  const hash = crypto.createHash('sha256');
  const integrity = {};
  for (const file of files) {
    const data = fs.readFileSync(path.join(path.dirname(out), file));
    hash.update(data);
    integrity[file] = 'sha256-' + crypto.createHash('sha256').update(data).digest('base64');
  }
  fs.writeFileSync(out, fill(fs.readFileSync(template, 'utf8'), {
    VERSION: hash.digest('hex').slice(0, 16),
    FILES: JSON.stringify(integrity, null, 1),
  }));
}

try {
  const [mode, ...args] = process.argv.slice(2);
  if (mode === 'page') page(args);
  else if (mode === 'worker') worker(args);
  else throw new Error('usage: web_page.js page ... | worker ...');
} catch (error) {
  console.error(`web_page.js: ${error.message}`);
  process.exit(1);
}
