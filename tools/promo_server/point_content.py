#!/usr/bin/env python3
"""Copies the game's content folder and points the copy's promotion feed at a server (what promo_server.py
prints), for a run with --content. --no-network-ads leaves the simulated ad networks without interstitials
and banners, so the house interstitial shows whenever the game asks for an interstitial (a pause, a level's
end, level 2 onwards at its start) and nothing covers it."""
import argparse
import json
import pathlib
import shutil


def read_asset(path):
    # The assets open with comment lines, which JSON does not allow.
    return json.loads("\n".join(line for line in path.read_text().splitlines() if not line.lstrip().startswith("//")))


def write_asset(path, asset):
    path.write_text(json.dumps(asset, indent=2) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("copy", type=pathlib.Path, help="the folder to make (an earlier copy there is replaced)")
    parser.add_argument("--content", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[2] / "content",
                        help="the content folder to copy (the repository's by default)")
    parser.add_argument("--server", help="the server's address, e.g. http://127.0.0.1:8765; without it the feed "
                                         "stays as it ships, with no server")
    parser.add_argument("--account", default="demo", help="the account's path code (promo_server.py --account)")
    parser.add_argument("--package-id", default="com.maker.vextral", help="this game's own store id")
    parser.add_argument("--no-network-ads", action="store_true", help="no network interstitial ready, no network banner")
    args = parser.parse_args()

    if args.copy.resolve() == args.content.resolve():
        parser.error("the copy cannot be the content folder itself")
    if args.copy.exists():
        # Only an earlier copy is replaced: a folder given by mistake is never deleted.
        if not (args.copy / "build.json").is_file() or not (args.copy / "assets" / "PromoSettings.json").is_file():
            parser.error(f"{args.copy} exists and is not a copy of the content; give a new folder")
        shutil.rmtree(args.copy)
    shutil.copytree(args.content, args.copy)
    if args.server:
        base = args.server.rstrip("/")
        path = args.copy / "assets" / "PromoSettings.json"
        asset = read_asset(path)
        asset["fields"].update({"local_accounts_server": base + "/local", "global_accounts_server": base + "/global",
                                "geolocation_service": base + "/geo", "account_code": args.account,
                                "package_id": args.package_id})
        write_asset(path, asset)
    if args.no_network_ads:
        path = args.copy / "assets" / "AdSettings.json"
        asset = read_asset(path)
        asset["fields"]["networkBanners"] = False
        for network in asset["fields"]["networks"]:
            network["interstitialReady"] = False
        write_asset(path, asset)
    print(f"content copied to {args.copy}" + (f", its feed at {args.server}" if args.server else ""))


if __name__ == "__main__":
    main()
