// The page as web players leave it, in a headless browser: a reload, a closed tab and a page
// hidden in the middle of a session keep the score won in it; a second tab waits for the first
// and may take over from it; a crashed tab blocks nobody; storage the browser blocks is said.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { browserName, crashPage, withBrowser } from "./browser.mjs";
import { OrvanelPage, rowText, toMazeOne } from "./orvanel_page.mjs";
import { serveSite, testBook } from "./site_server.mjs";

const artefacts = process.env.ORVANEL_ARTEFACTS;
const speed = 25;
const entranceBlinks = 240;
let site;

before(async () => {
    site = await serveSite(process.env.ORVANEL_SITE, { overrides: testBook() });
});
after(async () => {
    await site?.close();
});

async function openPage(context, query = "") {
    const orvanel = new OrvanelPage(await context.newPage(), artefacts);
    await orvanel.open(`${site.url}?speed=${speed}${query}`);
    return orvanel;
}

function attribute(cells, row, column) {
    return cells[(row - 1) * 160 + (column - 1) * 2 + 1];
}

// A run on maze 1 that ends in its pit with the level's best score, and the initials entered:
// the score is in the game's memory only, and the game waits for the next run.
async function scoreInSession(orvanel, initials) {
    await toMazeOne(orvanel);
    await orvanel.waitForProgram("game", 2);
    await orvanel.waitFor((cells) => attribute(cells, 1, 2) === entranceBlinks);
    await orvanel.press("ArrowDown");
    await orvanel.waitFor("Please enter your initials");
    await orvanel.type(initials);
    await orvanel.press("Enter");
    await orvanel.waitFor((cells) => attribute(cells, 1, 2) === entranceBlinks);
}

// A fresh start of the launcher shows maze 1's Hall of Fame with these initials.
async function assertFameHolds(orvanel, initials) {
    await toMazeOne(orvanel);
    const fame = await orvanel.waitFor("HALL OF FAME");
    const board = Array.from({ length: 25 }, (_, row) => rowText(fame, row + 1));
    assert.ok(board.some((line) => line.includes(initials)), board.join("\n"));
}

test("a reload and a closed tab keep the score won in the session, and ask nothing", async () => {
    for (const leave of ["reload", "close"]) {
        await withBrowser({}, async (context) => {
            const orvanel = await openPage(context);
            const asked = [];
            orvanel.page.on("dialog", (dialog) => {
                asked.push(dialog.type());
                dialog.dismiss();
            });
            await scoreInSession(orvanel, "abc");
            let again = orvanel;
            if (leave === "reload") {
                await orvanel.page.reload();
                await orvanel.page.waitForFunction(() => window.orvanelTest !== undefined);
            } else {
                await orvanel.page.close({ runBeforeUnload: true });
                again = await openPage(context);
            }
            await assertFameHolds(again, "ABC");
            assert.deepEqual(asked, [], `${leave}: the scores were kept, so nothing is asked`);
            assert.deepEqual(orvanel.errors, []);
        });
    }
});

test("a second tab waits, takes over with the first tab's scores, and a crash blocks nobody", async (t) => {
    await withBrowser({}, async (context) => {
        const first = await openPage(context);
        await scoreInSession(first, "xyz");

        const second = await openPage(context);
        await second.page.waitForSelector("#elsewhere", { state: "visible" });
        assert.match(await second.page.locator("#elsewhere").textContent(),
            /Orvanel is already running in another tab\./);
        await second.page.waitForTimeout(500);
        assert.deepEqual(await second.hook(() => window.orvanelTest.starts), [],
            "nothing runs in the second tab");
        await second.screenshot("second-tab");

        await second.page.click("#play-here");
        await first.page.waitForSelector("#elsewhere", { state: "visible" });
        assert.match(await first.page.locator("#elsewhere").textContent(),
            /Orvanel is playing in another tab\./);
        await assertFameHolds(second, "XYZ");
        assert.equal(await second.page.isVisible("#elsewhere"), false);

        // The first tab, waiting again, plays as soon as the second is gone for good.
        const before = (await first.hook(() => window.orvanelTest.starts)).length;
        if (!(await crashPage(second.page))) {
            t.diagnostic(`${browserName}: its driver cannot crash a tab, so the tab is closed instead`);
            await second.page.close();
        }
        await first.page.waitForFunction((count) => window.orvanelTest.starts.length > count,
            before, { timeout: 20000 });
        await first.waitFor("Press the Spacebar");
        assert.equal(await first.page.isVisible("#elsewhere"), false);
        assert.deepEqual(first.errors, []);
    });
});

// A headless browser shows every window, so the page is told it is hidden as a browser tells it.
async function setHidden(orvanel, hidden) {
    await orvanel.hook((state) => {
        Object.defineProperty(document, "visibilityState", { value: state, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
    }, hidden ? "hidden" : "visible");
}

const markerValue = 42;  // the marker's cell value, which is its attribute
function markerCell(cells) {
    return cells.findIndex((byte, index) => index % 2 === 1 && byte === markerValue);
}

test("a hidden page stands still, keeps the scores, and goes on where it was", async () => {
    await withBrowser({}, async (context) => {
        const page = await openPage(context);
        await scoreInSession(page, "def");
        // the next run at the page's own pace: a step every 420 ms at speed 5
        await page.hook(() => window.orvanelTest.setSpeed(1));
        await page.press("ArrowDown");
        await page.waitFor((cells) => markerCell(cells) >= 0);

        await setHidden(page, true);
        const clockThen = await page.hook(() => window.orvanelTest.clock());
        const cellsThen = await page.cells();
        await page.page.waitForTimeout(1000);  // more than two steps
        assert.equal(await page.hook(() => window.orvanelTest.clock()), clockThen,
            "the clock stands still");
        assert.deepEqual(await page.cells(), cellsThen, "nothing moves");
        const kept = await page.hook(() => Object.keys(localStorage)
            .filter((name) => name.endsWith(" dossier")).map((name) => localStorage.getItem(name)));
        assert.equal(kept.length, 1);
        assert.match(kept[0], /^0,1,/, "kept with no request for the launcher");
        assert.match(kept[0], /"DEF"/);

        await setHidden(page, false);
        await page.waitFor((cells) => markerCell(cells) !== markerCell(cellsThen) ||
            cells.some((byte, index) => byte !== cellsThen[index]), 5000);
        assert.ok(await page.hook(() => window.orvanelTest.clock()) > clockThen, "the clock goes on");
        assert.deepEqual(page.errors, []);
    });
});

test("storage the browser blocks: the game plays on, says so once, and asks before leaving", async () => {
    await withBrowser({}, async (context) => {
        await context.addInitScript(() => {
            Object.defineProperty(window, "localStorage", {
                get() {
                    throw new DOMException("The site's storage is blocked", "SecurityError");
                },
            });
        });
        const orvanel = await openPage(context);
        const notice = orvanel.page.locator("#notice");
        await notice.waitFor({ state: "visible" });
        assert.match(await notice.textContent(), /^Scores cannot be kept in this browser/);
        await scoreInSession(orvanel, "ghi");
        assert.equal(await orvanel.page.locator("#notice").count(), 1);

        const asked = new Promise((resolve) => {
            orvanel.page.once("dialog", (dialog) => {
                resolve(dialog.type());
                dialog.dismiss();
            });
        });
        await orvanel.page.close({ runBeforeUnload: true });
        assert.equal(await asked, "beforeunload");
        assert.equal(orvanel.page.isClosed(), false, "the player chose to stay");
        assert.deepEqual(orvanel.errors, []);
    });
});
