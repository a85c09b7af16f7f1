// The site without a network, in a headless browser: installable; after one visit it loads and
// plays with the server gone, each program fetched once for the page's life; a new build's
// worker replaces the old build's cache whole; and a network lost before the game is loaded
// is said on the page, which goes on when the network is back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { browserName, installabilityErrors, withBrowser } from "./browser.mjs";
import { OrvanelPage, toMazeOne } from "./orvanel_page.mjs";
import { serveSite, testBook } from "./site_server.mjs";

const siteFolder = process.env.ORVANEL_SITE;
const artefacts = process.env.ORVANEL_ARTEFACTS;
const sources = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const speed = 25;
const entranceBlinks = 240;

async function keptSite(orvanel) {
    await orvanel.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
        { timeout: 20000 });
    return orvanel.hook(async () => {
        const names = await caches.keys();
        const kept = [];
        for (const name of names) {
            const requests = await (await caches.open(name)).keys();
            kept.push([name, requests.map((request) => new URL(request.url).pathname).sort()]);
        }
        return kept;
    });
}

// The version and the files the build wrote into a site's worker.
function workerText(folder) {
    return readFileSync(path.join(folder, "service-worker.js"), "utf8");
}
function workerVersion(folder) {
    return workerText(folder).match(/const version = "([0-9a-f]+)";/)[1];
}
function workerFiles(folder) {
    return JSON.parse(workerText(folder).match(/const siteFiles = (\[.*\]);/)[1]);
}

// The build's own step that writes the worker, run again on a folder.
function writeWorker(folder) {
    const files = workerFiles(folder);
    execFileSync("cmake", [`-DSITE_DIR=${folder}`, `-DSITE_FILES=${files.join("|")}`,
        `-DTEMPLATE=${sources}/console/web/page/service-worker.js.in`,
        `-DOUTPUT=${folder}/service-worker.js`, "-P", `${sources}/cmake/SiteVersion.cmake`]);
}

test("after one visit the site loads and plays with no network, each program fetched once", async (t) => {
    const site = await serveSite(siteFolder, { overrides: testBook() });
    try {
        await withBrowser({}, async (context) => {
            const orvanel = new OrvanelPage(await context.newPage(), artefacts);
            await orvanel.open(`${site.url}?speed=${speed}`);
            await orvanel.waitFor("Press the Spacebar");
            const errors = await installabilityErrors(orvanel.page);
            if (errors === null) {
                t.diagnostic(`${browserName} installs no site, so it is not asked whether this one could be`);
            } else {
                assert.deepEqual(errors, [], "installable");
            }

            const kept = await keptSite(orvanel);
            assert.equal(kept.length, 1, JSON.stringify(kept));
            const [name, files] = kept[0];
            assert.equal(name, `orvanel ${site.url} ${workerVersion(siteFolder)}`);
            for (const file of ["index.html", "orvanel.js", "orvanel.css", "manifest.webmanifest",
                "orvanel.svg", "Orvanel.js", "Orvanel.wasm", "game.js", "game.wasm", "tome",
                "titles", "logo.BAS", "dossier"]) {
                assert.ok(files.includes(`/${file}`), `${file} kept: ${files}`);
            }

            await site.close();
            await context.setOffline(true);
            const fetched = [];
            orvanel.page.on("request", (request) => fetched.push(new URL(request.url()).pathname));
            await orvanel.page.reload();
            await orvanel.page.waitForFunction(() => window.orvanelTest !== undefined);
            await toMazeOne(orvanel);
            await orvanel.waitForProgram("game", 2);
            await orvanel.waitFor((cells) => cells[3] === entranceBlinks);
            await orvanel.press("ArrowDown");
            await orvanel.waitFor("Please enter your initials");
            await orvanel.type("abc");
            await orvanel.press("Enter");
            await orvanel.waitFor((cells) => cells[3] === entranceBlinks);
            await orvanel.press("Escape");
            await orvanel.answer("(3) Stop playing?", "3");
            await orvanel.page.waitForFunction(() => window.orvanelTest.ended !== null, null,
                { timeout: 20000 });
            assert.deepEqual(await orvanel.hook(() => window.orvanelTest.starts),
                ["Orvanel", "game", "`Orvanel"]);
            await orvanel.screenshot("offline-good-bye");
            for (const file of ["/Orvanel.wasm", "/game.wasm"]) {
                assert.equal(fetched.filter((name) => name === file).length, 1,
                    `${file} once for both hand-overs: ${fetched}`);
            }
            assert.equal(await orvanel.hook(() => window.orvanelTest.unreachable), 0);
            assert.deepEqual(orvanel.errors, []);
        });
    } finally {
        await site.close();
    }
});

test("a new build's worker replaces the old build's cache whole; the same files, the same version", async () => {
    const builds = mkdtempSync(path.join(os.tmpdir(), "orvanel-builds-"));
    const [older, newer] = ["older", "newer"].map((name) => path.join(builds, name));
    cpSync(siteFolder, older, { recursive: true });
    cpSync(siteFolder, newer, { recursive: true });
    writeWorker(older);
    assert.equal(workerText(older), workerText(siteFolder), "written the same again");
    const mark = "/* the newer build */";
    writeFileSync(path.join(newer, "orvanel.css"),
        readFileSync(path.join(newer, "orvanel.css"), "utf8") + mark + "\n");
    writeWorker(newer);
    assert.notEqual(workerVersion(newer), workerVersion(older), "a changed file, a new version");

    const site = await serveSite(older);
    try {
        await withBrowser({}, async (context) => {
            const orvanel = new OrvanelPage(await context.newPage(), artefacts);
            await orvanel.open(site.url);
            await orvanel.waitFor("Press the Spacebar");
            const cacheOf = (folder) => `orvanel ${site.url} ${workerVersion(folder)}`;
            assert.deepEqual((await keptSite(orvanel)).map(([name]) => name), [cacheOf(older)]);

            // The newer build at the same address: the next visit finds its worker, which
            // takes over once it has kept every file of its own.
            site.serveFrom(newer);
            await orvanel.page.reload();
            let kept = await keptSite(orvanel);
            for (const until = Date.now() + 20000; kept.length !== 1 || kept[0][0] !== cacheOf(newer);) {
                assert.ok(Date.now() < until, `waited in vain for the newer cache alone: ${kept}`);
                await orvanel.page.waitForTimeout(100);
                kept = await keptSite(orvanel);
            }
            const [[, files]] = kept;
            assert.deepEqual(files, workerFiles(newer).map((name) => `/${name}`).sort(),
                "every file kept");

            await site.close();
            await context.setOffline(true);
            await orvanel.page.reload();
            await orvanel.page.waitForFunction(() => window.orvanelTest !== undefined);
            await orvanel.waitFor("Press the Spacebar");
            const served = await orvanel.hook(async () => (await fetch("orvanel.css")).text());
            assert.ok(served.endsWith(`${mark}\n`), `the newer build's file: ${served.slice(-80)}`);
            assert.deepEqual(orvanel.errors, []);
        });
    } finally {
        await site.close();
        rmSync(builds, { recursive: true, force: true });
    }
});

test("the network lost before the game is loaded: the page says so and goes on once it is back", async () => {
    const site = await serveSite(siteFolder, { overrides: testBook() });
    try {
        await withBrowser({ serviceWorkers: "block" }, async (context) => {
            const orvanel = new OrvanelPage(await context.newPage(), artefacts);
            site.cutOff(/\/game\.(js|wasm)$/);
            await orvanel.open(`${site.url}?speed=${speed}`);
            await toMazeOne(orvanel);
            const message = orvanel.page.locator("#unreachable");
            await message.waitFor({ state: "visible" });
            assert.match(await message.textContent(), /The game cannot be loaded: the network is gone\./);
            assert.match(await orvanel.screen(), /Hold tight!/, "the screen stays as it was");
            await orvanel.screenshot("unreachable");

            // Try again while the network is still gone: the same message.
            await orvanel.page.click("#try-again");
            await orvanel.page.waitForFunction(() => window.orvanelTest.unreachable === 2);
            assert.ok(await message.isVisible());

            // The network back, as the browser says when it goes offline and online again: the
            // game starts by itself.
            site.cutOff(null);
            await context.setOffline(true);
            await context.setOffline(false);
            await orvanel.waitForProgram("game", 2);
            await orvanel.waitFor((cells) => cells[3] === entranceBlinks);
            assert.equal(await message.isVisible(), false);
            assert.deepEqual(orvanel.errors, []);
        });
    } finally {
        await site.close();
    }
});
