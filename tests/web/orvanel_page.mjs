// The site in a browser page, read through the page's test hook: the cell memory as text, the
// cursor, the speaker's log, and the program running.
import { mkdirSync } from "node:fs";
import path from "node:path";

const rows = 25;
const columns = 80;
const poll = 20;  // milliseconds between two looks at the screen

export function rowText(cells, row, first = 1, last = columns) {
    let text = "";
    for (let column = first; column <= last; ++column) {
        const code = cells[(row - 1) * 160 + (column - 1) * 2];
        text += code >= 32 && code < 127 ? String.fromCharCode(code) : code === 0 ? " " : "\u00b7";
    }
    return text;
}

export function screenText(cells) {
    const lines = [];
    for (let row = 1; row <= rows; ++row) {
        lines.push(rowText(cells, row).trimEnd());
    }
    return lines.join("\n");
}

export class OrvanelPage {
    constructor(page, artefacts) {
        this.page = page;
        this.artefacts = artefacts;
        this.errors = [];
        page.on("pageerror", (error) => this.errors.push(error.message));
    }

    async open(url) {
        await this.page.goto(url.includes("?") ? `${url}&test` : `${url}?test`);
        await this.page.waitForFunction(() => window.orvanelTest !== undefined);
    }

    cells() {
        return this.page.evaluate(() => window.orvanelTest.cells());
    }
    async screen() {
        return screenText(await this.cells());
    }
    hook(expression, argument) {
        return this.page.evaluate(expression, argument);
    }

    // Waits until the text is on the screen (or the test function holds), then returns the cells.
    async waitFor(wanted, timeout = 20000) {
        const until = Date.now() + timeout;
        for (;;) {
            const cells = await this.cells();
            const text = screenText(cells);
            if (typeof wanted === "string" ? text.includes(wanted) : wanted(cells, text)) {
                return cells;
            }
            if (Date.now() > until) {
                throw new Error(`waited in vain for ${wanted}\n--- screen ---\n${text}\n` +
                    `--- page errors ---\n${this.errors.join("\n")}`);
            }
            await new Promise((resolve) => setTimeout(resolve, poll));
        }
    }

    async waitForProgram(name, starts) {
        await this.page.waitForFunction(([wanted, count]) =>
            window.orvanelTest.program === wanted && window.orvanelTest.starts.length >= count,
            [name, starts], { timeout: 20000 });
    }

    async press(...keys) {
        for (const key of keys) {
            await this.page.keyboard.press(key);
        }
    }
    async type(text) {
        await this.page.keyboard.type(text);
    }

    // Answers a question: waits for its text, then presses the keys.
    async answer(question, ...keys) {
        await this.waitFor(question);
        await this.press(...keys);
    }

    async screenshot(name) {
        mkdirSync(this.artefacts, { recursive: true });
        await this.page.screenshot({ path: path.join(this.artefacts, `${name}.png`) });
    }
}

// From the title through the options (one player at speed 5, points, no full sound) to the maze
// choice, maze 1 chosen.
export async function toMazeOne(orvanel) {
    await orvanel.waitFor("Press the Spacebar");
    await orvanel.press("Space");
    for (const [question, answer] of [["How many players this session?", "1"],
        ["Type a marker speed from 1 to 9.", "5"], ["(3) Keep no score?", "1"],
        ["Do you want full sound effects?", "n"]]) {
        await orvanel.answer(question, answer);
        await orvanel.waitFor((_, text) => !text.includes(question));
    }
    await orvanel.answer("What maze do you want to run?", "1", "Enter");
}
