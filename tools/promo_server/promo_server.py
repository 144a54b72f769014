#!/usr/bin/env python3
"""Serves a promotion feed folder (see make_feed.py) on 127.0.0.1 for the game to download from.
Only GET; only files inside the folder; a folder answers with its index.html (the geolocation reply)."""
import argparse
import functools
import http.server
import pathlib

from make_feed import write


class FeedHandler(http.server.SimpleHTTPRequestHandler):
    def list_directory(self, path):
        self.send_error(404, "no listing")
        return None

    def guess_type(self, path):
        return "text/plain" if str(path).endswith(".html") else super().guess_type(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=pathlib.Path, nargs="?", default=pathlib.Path("build/promo-feed"))
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--account", default="demo")
    args = parser.parse_args()
    if not (args.folder / "local").is_dir():
        write(args.folder, args.account, "com.maker.vextral")
    handler = functools.partial(FeedHandler, directory=str(args.folder.resolve()))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    print(f"serving {args.folder} at {base}: local_accounts_server {base}/local, "
          f"global_accounts_server {base}/global, geolocation_service {base}/geo", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
