// The site on a phone, in a headless browser's touch emulation: the picture and the touch
// controls fit a 390 x 844 screen upright and on its side, and a 320 pixel one; the picture's
// pixels are the screen's; and a whole game is played with taps and the screen's keyboard alone.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";

import { composeText, withBrowser } from "./browser.mjs";
import { OrvanelPage } from "./orvanel_page.mjs";
import { serveSite, testBook } from "./site_server.mjs";

const artefacts = process.env.ORVANEL_ARTEFACTS;
const speed = 25;
const entranceBlinks = 240;
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
let site;

before(async () => {
    site = await serveSite(process.env.ORVANEL_SITE, { overrides: testBook() });
});
after(async () => {
    await site?.close();
});

function withPhone(body) {
    return withBrowser(phone, async (context) => body(new OrvanelPage(await context.newPage(), artefacts)));
}

// Where the picture and the controls are, in CSS pixels of the window.
function layout(orvanel) {
    return orvanel.hook(() => {
        const box = (selector) => {
            const { left, top, right, bottom } = document.querySelector(selector).getBoundingClientRect();
            return { left, top, right, bottom };
        };
        const screen = document.getElementById("screen");
        return {
            window: { width: innerWidth, height: innerHeight, scrolled: document.documentElement.scrollWidth },
            parts: Object.fromEntries(["#screen", "#pad", "#actions"].map((s) => [s, box(s)])),
            pixels: [screen.width, screen.height],
            ratio: devicePixelRatio,
        };
    });
}

test("the picture and the touch controls fit a phone upright and on its side", () => withPhone(async (orvanel) => {
    await orvanel.open(`${site.url}?speed=${speed}`);
    await orvanel.waitFor("Press the Spacebar");
    for (const [width, height, wholeHeight] of [[390, 844, false], [844, 390, true], [320, 568, false]]) {
        await orvanel.page.setViewportSize({ width, height });
        await orvanel.page.waitForTimeout(100);
        const seen = await layout(orvanel);
        const where = `${width} x ${height}: ${JSON.stringify(seen)}`;
        assert.ok(seen.window.scrolled <= width, `nothing beyond the right edge, ${where}`);
        for (const [part, box] of Object.entries(seen.parts)) {
            assert.ok(box.left >= 0 && box.right <= width && box.right > box.left, `${part} across, ${where}`);
            if (wholeHeight) {
                assert.ok(box.top >= 0 && box.bottom <= height, `${part} down, ${where}`);
            }
        }
        const screen = seen.parts["#screen"];
        assert.equal(Math.round((screen.right - screen.left) * 25), Math.round((screen.bottom - screen.top) * 45),
            `the 80 x 25 shape, ${where}`);
        // every pixel of the picture is one of the screen's, so the glyphs stay sharp
        assert.deepEqual(seen.pixels, [Math.round((screen.right - screen.left) * seen.ratio),
            Math.round((screen.bottom - screen.top) * seen.ratio)], where);
        await orvanel.screenshot(`phone-${width}x${height}`);
    }
    const upright = (await layout(orvanel)).parts["#screen"];
    assert.ok(upright.right - upright.left >= 280, "the picture as wide as a small phone allows");
}));

test("a whole game with taps and the screen's keyboard alone", () => withPhone(async (orvanel) => {
    const page = orvanel.page;
    await orvanel.open(`${site.url}?speed=${speed}`);
    const tap = (key) => page.locator(`#actions [data-key="${key}"], #pad [data-key="${key}"]`).tap();
    const pressed = () => orvanel.hook(() => window.orvanelTest.pressed.slice());
    // the screen's keyboard gives text, not key events
    const typeOnScreen = (text) => page.keyboard.insertText(text);

    await orvanel.waitFor("Press the Spacebar");
    await page.keyboard.press("ArrowDown");
    await tap("ArrowDown");
    await tap("ArrowDown");
    const [keyboardDown, ...tappedDown] = await pressed();
    assert.deepEqual(tappedDown, [keyboardDown, keyboardDown], "each tap the arrow's press, as the keyboard's");

    await tap(" ");
    await page.locator("#show-keyboard").tap();
    assert.equal(await orvanel.hook(() => document.activeElement.id), "typing");
    for (const [question, answer] of [["How many players this session?", "1"],
        ["Type a marker speed from 1 to 9.", "5"], ["(3) Keep no score?", "1"],
        ["Do you want full sound effects?", "n"]]) {
        await orvanel.waitFor(question);
        await typeOnScreen(answer);
        await orvanel.waitFor((_, text) => !text.includes(question));
    }
    // A digit typed and erased on the screen's keyboard, then maze 1.
    await orvanel.waitFor("What maze do you want to run?");
    await typeOnScreen("2");
    await orvanel.hook(() => document.execCommand("delete"));
    await typeOnScreen("1");
    await tap("Enter");
    await orvanel.waitForProgram("game", 2);
    await orvanel.waitFor((cells) => cells[3] === entranceBlinks);
    assert.equal(await page.title(), "Maze 1 \u2013 Orvanel");
    assert.equal(await orvanel.hook(() => document.activeElement.id), "typing",
        "the taps leave the screen's keyboard up");

    await tap("ArrowDown");
    await orvanel.waitFor("Please enter your initials");
    // initials as a keyboard that composes words gives them: a letter at a time, one mistake
    await composeText(page, ["a", "ab", "abx", "ab", "abc"]);
    const entered = await orvanel.waitFor((_, text) => /^ +abc$/m.test(text));
    assert.ok(entered);
    const typed = (await pressed()).slice(-5).map((press) => String.fromCharCode(press & 0xFF));
    assert.deepEqual(typed, ["a", "b", "x", "\b", "c"], "each letter once, the mistake erased");
    await orvanel.screenshot("phone-initials");
    await tap("Enter");
    await orvanel.waitFor((cells) => cells[3] === entranceBlinks);

    await tap("Escape");
    await orvanel.waitFor("(3) Stop playing?");
    await typeOnScreen("3");
    await page.waitForFunction(() => window.orvanelTest.ended !== null, null, { timeout: 20000 });
    assert.deepEqual(await orvanel.hook(() => window.orvanelTest.starts), ["Orvanel", "game", "`Orvanel"]);
    await page.locator("#play-again").tap();
    await orvanel.waitFor("Press the Spacebar");
    assert.deepEqual(orvanel.errors, []);
}));
