#!/usr/bin/env python3
"""Serves the browser build's page and nothing else of the build folder.

  serve.py [--port N] [--bind ADDR] [--tests] DIR

Only the files the page loads are served (the music it streams in as late.json lists it) (with --tests also the test and benchmark pages).
A file that gzip makes at least a tenth smaller is sent compressed to a browser that takes it;
Ogg sound hardly compresses, the maps, pictures and code do. Every answer carries an ETag, so a
browser (and the page's service worker) revalidates with a short 304 instead of a new download.
"""
import argparse
import gzip
import hashlib
import http.server
import json
import os
import sys
import threading

PAGE = ['index.html', 'page.js', 'sw.js', 'manifest.webmanifest', 'orlena.js', 'orlena.wasm',
        'orlena.data', 'late.json', 'favicon.png', 'icon-48.png', 'icon-128.png', 'icon-256.png']
TESTS = ['storyplay.html', 'storyplay.js', 'storyplay.wasm', 'storyplay.data',
         'bench.html', 'framebench.js', 'framebench.wasm', 'framebench.data']
TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.png': 'image/png',
         '.webmanifest': 'application/manifest+json', '.json': 'application/json',
         '.ogg': 'audio/ogg', '.wav': 'audio/wav'}


def latefiles(root):
    """The music the page streams in after the start, as late.json in the folder lists it."""
    try:
        with open(os.path.join(root, 'late.json'), encoding='utf-8') as f:
            return [entry['name'] for entry in json.load(f)['files']]
    except (OSError, ValueError, KeyError):
        return []


class Files:
    """The served files by URL path, each read once per change on disk, gzipped where it pays."""

    def __init__(self, root, names):
        self.root = root
        self.names = set(names)
        self.cache = {}
        self.lock = threading.Lock()

    def get(self, name):
        if name not in self.names:
            return None
        path = os.path.join(self.root, name)
        try:
            st = os.stat(path)
        except OSError:
            return None
        key = (st.st_mtime_ns, st.st_size)
        with self.lock:
            entry = self.cache.get(name)
            if entry and entry['key'] == key:
                return entry
            with open(path, 'rb') as f:
                body = f.read()
            packed = gzip.compress(body, 6, mtime=0)
            entry = {'key': key, 'body': body, 'etag': '"%s"' % hashlib.sha1(body).hexdigest()[:20],
                     'gzip': packed if len(packed) * 10 <= len(body) * 9 else None}
            self.cache[name] = entry
            return entry


def handler(files):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = 'HTTP/1.1'

        def do_HEAD(self):
            self.answer(False)

        def do_GET(self):
            self.answer(True)

        def answer(self, withbody):
            name = self.path.split('?', 1)[0].split('#', 1)[0].lstrip('/') or 'index.html'
            entry = files.get(name)
            if entry is None:
                self.send_response(404)
                self.send_header('Content-Length', '0')
                self.end_headers()
                return
            packed = entry['gzip'] is not None and 'gzip' in self.headers.get('Accept-Encoding', '')
            etag = entry['etag'][:-1] + ('-gz"' if packed else '"')
            if etag in self.headers.get('If-None-Match', ''):
                self.send_response(304)
                self.send_header('ETag', etag)
                self.send_header('Cache-Control', 'no-cache')
                self.end_headers()
                return
            body = entry['gzip'] if packed else entry['body']
            self.send_response(200)
            self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
            self.send_header('Content-Length', str(len(body)))
            self.send_header('ETag', etag)
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Vary', 'Accept-Encoding')
            # Isolated from other sites, the page gets the browser's fine clock (5 us, not 100).
            self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
            self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
            if packed:
                self.send_header('Content-Encoding', 'gzip')
            self.end_headers()
            if withbody:
                self.wfile.write(body)

        def log_message(self, *args):
            pass
    return Handler


def main():
    parser = argparse.ArgumentParser(description='Serves the browser build of Orlena.')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--tests', action='store_true', help='also serve the test and benchmark pages')
    parser.add_argument('dir')
    args = parser.parse_args()
    files = Files(args.dir, PAGE + latefiles(args.dir) + (TESTS if args.tests else []))
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler(files))
    except OSError as e:
        print(f'web: cannot serve on {args.bind} port {args.port}: {e.strerror}; '
              'choose another port with --port N', file=sys.stderr)
        return 1
    host, port = server.server_address[:2]
    print(f'web: the game is at http://{host}:{port}/ (Ctrl+C stops the server)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
