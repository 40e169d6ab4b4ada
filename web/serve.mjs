// SPDX-License-Identifier: MIT
// Serves a built site (build-web/site) on 127.0.0.1 as a strict host would: each file with
// its type, under the site's Content-Security-Policy, nothing outside the folder.
//   node web/serve.mjs SITE_DIR [PORT]    PORT 0 or left out: a free one
// It prints the site's address on one line once it listens; Ctrl-C ends it.
import {createReadStream, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, resolve, sep} from 'node:path';

export const kContentSecurityPolicy =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The file a request's path names inside `root`, or null.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://host').pathname);
  } catch {
    return null;
  }
  if (path.endsWith('/')) {
    path += 'index.html';
  }
  const file = resolve(join(root, path));
  if (!file.startsWith(root + sep)) {
    return null;
  }
  try {
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

export function serveSite(siteDir, port = 0) {
  const root = resolve(siteDir);
  const server = createServer((request, response) => {
    response.setHeader('Content-Security-Policy', kContentSecurityPolicy);
    response.setHeader('X-Content-Type-Options', 'nosniff');
    response.setHeader('Cache-Control', 'no-cache');
    const file = request.method === 'GET' || request.method === 'HEAD'
      ? fileFor(root, request.url) : null;
    const type = file && kTypes[extname(file)];
    if (!type) {
      response.writeHead(file ? 403 : 404, {'Content-Type': 'text/plain; charset=utf-8'});
      response.end(file ? 'Forbidden\n' : 'Not found\n');
      return;
    }
    response.writeHead(200, {'Content-Type': type});
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).pipe(response);
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  try {
    const server = await serveSite(siteDir, Number(port ?? 0));
    console.log(`Zovi is served on http://127.0.0.1:${server.address().port}/ (Ctrl-C ends it)`);
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  }
}
