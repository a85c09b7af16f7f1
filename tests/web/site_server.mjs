// A static server of the site on a free loopback port, for the tests only.
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import path from "node:path";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
};

// Serves `root` under the URL folder `prefix` (for example "/games/orvanel/"); every file may
// be replaced by the test through `overrides` (URL path to bytes), the whole site by another
// folder through `serveFrom` (a new build at the same address), and the files whose paths
// match a pattern cut off through `cutOff` (the network lost for them, until `cutOff(null)`).
export async function serveSite(root, { prefix = "/", overrides = new Map() } = {}) {
    let cut = null;
    const server = createServer(async (request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        const pathname = decodeURIComponent(url.pathname);
        if (cut?.test(pathname)) {
            request.socket.destroy();
            return;
        }
        if (!pathname.startsWith(prefix)) {
            response.writeHead(404).end();
            return;
        }
        let relative = pathname.slice(prefix.length) || "index.html";
        if (overrides.has(relative)) {
            response.writeHead(200, { "Content-Type": "application/octet-stream" });
            response.end(overrides.get(relative));
            return;
        }
        const file = path.join(root, relative);
        if (!file.startsWith(path.resolve(root) + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            if (!(await stat(file)).isFile()) {
                throw new Error("not a file");
            }
            const body = await readFile(file);
            const type = types[path.extname(file)] || "application/octet-stream";
            response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}${prefix}`,
        serveFrom(folder) {
            root = folder;
        },
        cutOff(pattern) {
            cut = pattern;
        },
        // the server gone, as a lost network is for the page
        close() {
            const closed = new Promise((resolve) => server.close(resolve));
            server.closeAllConnections();
            return closed;
        },
    };
}

// The small maze book of the tests, served in place of the site's own.
export function testBook() {
    return new Map([["tome", readFileSync(process.env.ORVANEL_TEST_BOOK)]]);
}
