// A static file server for the built site on 127.0.0.1 (the tests start and stop one; by hand:
// node serve.mjs SITE_DIR [PORT]). Any static server does: the site needs nothing else.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// Serves the files under each root (the first holding the path wins); resolves with the server
// and its address once it listens.
export function serve(roots, port = 0) {
  const absRoots = roots.map((r) => path.resolve(r));
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad address');
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    for (const root of absRoots) {
      const file = path.join(root, rel);
      // Nothing outside the roots is ever served.
      if (file !== root && !file.startsWith(root + path.sep)) continue;
      let st;
      try { st = fs.statSync(file); } catch { continue; }
      if (!st.isFile()) continue;
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'Content-Length': st.size, 'Cache-Control': 'no-cache' });
      fs.createReadStream(file).pipe(res);
      return;
    }
    res.writeHead(404).end('not found');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: p } = server.address();
      resolve({ server, url: `http://127.0.0.1:${p}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site = '.', port = '8080'] = process.argv.slice(2);
  const { url } = await serve([site], Number(port));
  console.log(`Serving ${path.resolve(site)} at ${url} (Ctrl-C stops)`);
}
