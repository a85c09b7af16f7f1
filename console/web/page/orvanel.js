// The page's side of the web machine: the canvas the cell memory is drawn on, the keyboard, the
// speaker, the files each program finds in its folder, the dossier kept in the browser's
// storage, and the start of one program after the other on the same page. One copy plays in a
// browser at a time; a hidden page stands still; a page left keeps the players' scores.

const programFiles = { "Orvanel": "Orvanel.js", "`Orvanel": "Orvanel.js", "game": "game.js" };
const firstProgram = "Orvanel";
const dataFiles = ["tome", "titles", "logo.BAS", "dossier"];
const keptFiles = ["dossier"];  // written by the programs, kept in the browser's storage
const folder = "/orvanel";

const rows = 25;
const columns = 80;
const cellWidth = 9;  // the picture's cells at the smallest scale, in CSS pixels
const cellHeight = 16;
const readOnlyMode = 0o444;
const keyRoom = 4096;  // beyond this, typed keys are lost as in a full buffer
const noKey = -1;
const timerInputHz = 1193180;
const fullCount = 65536;  // the timer counts a divisor of 0 as 65536
const loudness = 0.08;
const controlsHeight = 48;  // CSS pixels kept below the picture for the page's own switches
const touchGap = 12;  // CSS pixels between the picture and the touch controls (orvanel.css)
const fallbackAscent = 0.8;  // of the font size, where the browser cannot measure the font
const fallbackAdvance = 0.6;
const audioLead = 0.03;  // seconds beyond the output's own delay, for a page late to schedule a change
const outputSettles = 48;  // milliseconds after a start over which the output's place is read
const settleReadings = 48;  // readings over that time (48 ms: two bursts of Firefox's)
const lineDrift = 0.005;  // seconds the two clocks may part (beyond the timestamp's own jitter) before a new line
const underlineMark = 1;
const cursorTop = 13;  // the cursor's lines in a cell of 16
const cursorLines = 2;
const cursorInk = "#aaa";
const storedWhole = 0;
const storageFull = 1;
const storageRefused = 2;
const mutedSetting = "muted";
const quietBeforeSuspend = 1000;  // milliseconds of silence before the audio output is let go
const elsewhereDelay = 300;  // milliseconds a tab may take to let go before this one says so
const smallestScale = 1 / 4;  // the picture below 1x shrinks in these steps, to fit a phone
const scaleStep = 1 / 40;

const params = new URLSearchParams(location.search);
const testing = params.has("test");

// ---- The clock ----

// The programs' clock is the page's, except that a test may make it run faster (as the build
// with very short passes does for the terminal's end-to-end tests).
// While the page is hidden the clock stands still, as the terminal's does behind its size
// notice.
const clock = {
    speed: 1,
    base: performance.now(),
    realBase: performance.now(),
    frozenAt: null,
    now() {
        if (this.frozenAt !== null) {
            return this.frozenAt;
        }
        return this.base + (performance.now() - this.realBase) * this.speed;
    },
    freeze() {
        if (this.frozenAt === null) {
            this.frozenAt = this.now();
        }
    },
    thaw() {
        if (this.frozenAt !== null) {
            this.base = this.frozenAt;
            this.realBase = performance.now();
            this.frozenAt = null;
        }
    },
    realDelay(ms) {
        return ms / this.speed;
    },
    realInstant(atMs) {
        return this.realBase + (atMs - this.base) / this.speed;
    },
    setSpeed(speed) {
        const frozen = this.frozenAt;
        this.frozenAt = null;
        this.base = frozen ?? this.now();
        this.realBase = performance.now();
        this.frozenAt = frozen;
        this.speed = speed;
    },
};

// ---- The picture ----

// Both canvases are desynchronized: what is drawn on them goes to the screen by itself, without
// a frame of the whole page, which costs the browser several times as much for each blink.
const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
const drawn = new Array(rows * columns).fill(null);  // what each cell shows, to draw it again
let scale = 1;
let pixelRatio = 1;
let font = { size: 0, ascent: 0, advance: 0 };

function cssColour(rgb) {
    return "#" + rgb.toString(16).padStart(6, "0");
}

function measureFont() {
    const height = cellHeight * scale * pixelRatio;
    const probeSize = 100;
    context.font = `${probeSize}px monospace`;
    const probe = context.measureText("\u2588");
    const boxHeight = (probe.fontBoundingBoxAscent + probe.fontBoundingBoxDescent) || probeSize;
    const size = (height * probeSize) / boxHeight;
    context.font = `${size}px monospace`;
    const metrics = context.measureText("\u2588");
    font = {
        size,
        ascent: metrics.fontBoundingBoxAscent || size * fallbackAscent,
        advance: metrics.width || size * fallbackAdvance,
    };
}

// Whole steps where the window has room for the picture at 1x; below that the picture shrinks
// to the window's width in small steps, so that a phone shows all of it. With the touch
// controls, which beside the picture in a landscape window, the picture fits the height too,
// where no key can scroll the page.
function stepped(fit) {
    return fit >= 1 ? Math.floor(fit) : Math.max(smallestScale, Math.floor(fit / scaleStep) * scaleStep);
}

function fitToWindow() {
    const main = canvas.closest("main");
    const style = getComputedStyle(main);
    let width = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    let height = window.innerHeight - canvas.parentElement.getBoundingClientRect().top - controlsHeight;
    if (touchShown) {
        const pad = document.getElementById("pad").getBoundingClientRect();
        const actions = document.getElementById("actions").getBoundingClientRect();
        if (matchMedia("(orientation: landscape)").matches) {
            width -= pad.width + actions.width + 2 * touchGap;
        } else {
            height -= Math.max(pad.height, actions.height) + touchGap;
        }
    }
    const across = width / (columns * cellWidth);
    const down = height / (rows * cellHeight);
    const newScale = touchShown ? stepped(Math.min(across, down))
        : across >= 1 ? Math.max(1, Math.min(Math.floor(across), Math.floor(down))) : stepped(across);
    const newRatio = window.devicePixelRatio || 1;
    if (newScale === scale && newRatio === pixelRatio && canvas.width > 0 && font.size > 0) {
        return;
    }
    scale = newScale;
    pixelRatio = newRatio;
    canvas.style.width = `${columns * cellWidth * scale}px`;
    canvas.style.height = `${rows * cellHeight * scale}px`;
    document.getElementById("display").style.width = canvas.style.width;
    canvas.width = Math.round(columns * cellWidth * scale * pixelRatio);
    canvas.height = Math.round(rows * cellHeight * scale * pixelRatio);
    measureFont();
    context.fillStyle = "#000";
    context.fillRect(0, 0, canvas.width, canvas.height);
    drawn.forEach((cell, index) => {
        if (cell) {
            paintCell(Math.floor(index / columns), index % columns, ...cell);
        }
    });
    placeCursor();
}

// The block glyphs are drawn as the parts of the cell they fill (left, top, right, bottom), so
// that blocks side by side meet without a seam at any scale.
const blockParts = new Map([
    [0x2588, [0, 0, 1, 1]],
    [0x2580, [0, 0, 1, 0.5]],
    [0x2584, [0, 0.5, 1, 1]],
    [0x258C, [0, 0, 0.5, 1]],
    [0x2590, [0.5, 0, 1, 1]],
]);

// Each cell covers whole pixels of the canvas, whatever the scale.
function paintCell(row, column, rowWidth, glyph, ink, paper, marks) {
    const across = (part) => Math.round(((column + part) * canvas.width) / rowWidth);
    const down = (part) => Math.round(((row + part) * canvas.height) / rows);
    const x = across(0);
    const y = down(0);
    const width = across(1) - x;
    const height = down(1) - y;
    context.fillStyle = cssColour(paper);
    context.fillRect(x, y, width, height);
    const block = blockParts.get(glyph);
    if (block) {
        const [left, top, right, bottom] = block;
        context.fillStyle = cssColour(ink);
        context.fillRect(across(left), down(top), across(right) - across(left), down(bottom) - down(top));
    } else if (glyph !== 0x20) {
        context.save();
        context.beginPath();
        context.rect(x, y, width, height);
        context.clip();
        context.fillStyle = cssColour(ink);
        context.translate(x, y + font.ascent);
        context.scale(width / font.advance, 1);
        context.fillText(String.fromCodePoint(glyph), 0, 0);
        context.restore();
    }
    const line = Math.max(1, Math.round(scale * pixelRatio));
    if (marks & underlineMark) {
        context.fillStyle = cssColour(ink);
        context.fillRect(x, y + height - 2 * line, width, line);
    }
}

const cursorMark = document.getElementById("cursor");
const cursorContext = cursorMark.getContext("2d", { desynchronized: true });
let cursorDrawnLit = null;  // whether the cursor's canvas holds its lines

// The program blinks the cursor: it says whether the cursor's lines are lit now. A blink only
// draws or clears the lines on the cursor's own canvas, so that the page itself does not change.
function placeCursor(moved = true) {
    const { row, column, visible, lit, width } = shown.cursor;
    if (moved) {
        const rowWidth = width === 40 ? 40 : columns;
        const shownHere = visible && row >= 1 && row <= rows && column >= 1 && column <= rowWidth;
        cursorMark.hidden = !shownHere;
        if (!shownHere) {
            return;
        }
        const cell = (cellWidth * scale * columns) / rowWidth;
        cursorMark.style.left = `${(column - 1) * cell}px`;
        cursorMark.style.top = `${((row - 1) * cellHeight + cursorTop) * scale}px`;
        cursorMark.style.width = `${cell}px`;
        cursorMark.style.height = `${cursorLines * scale}px`;
        const pixelsAcross = Math.max(1, Math.round(cell * pixelRatio));
        const pixelsDown = Math.max(1, Math.round(cursorLines * scale * pixelRatio));
        if (cursorMark.width !== pixelsAcross || cursorMark.height !== pixelsDown) {
            cursorMark.width = pixelsAcross;  // which clears it
            cursorMark.height = pixelsDown;
            cursorDrawnLit = false;
        }
    }
    if (lit !== cursorDrawnLit) {
        cursorDrawnLit = lit;
        cursorContext.clearRect(0, 0, cursorMark.width, cursorMark.height);
        if (lit) {
            cursorContext.fillStyle = cursorInk;
            cursorContext.fillRect(0, 0, cursorMark.width, cursorMark.height);
        }
    }
}

function drawCell(row, column, rowWidth, glyph, ink, paper, marks) {
    const span = columns / rowWidth;
    for (let part = 0; part < span; ++part) {
        drawn[row * columns + column * span + part] = null;
    }
    drawn[row * columns + column * span] = [rowWidth, glyph, ink, paper, marks];
    paintCell(row, column, rowWidth, glyph, ink, paper, marks);
    if (testing) {
        figures.drew();
    }
}

// ---- What the test sees ----

const shown = {
    cells: new Uint8Array(4000),
    cursor: { row: 1, column: 1, visible: false, lit: false, width: columns },
};
const speakerLog = [];

function presented(cells, row, column, visible, lit, width) {
    shown.cells.set(cells);
    const cursor = shown.cursor;
    const cursorMoved = cursor.row !== row || cursor.column !== column ||
        cursor.visible !== visible || cursor.width !== width;
    if (cursorMoved || cursor.lit !== lit) {
        shown.cursor = { row, column, visible, lit, width };
        placeCursor(cursorMoved);
    }
    if (testing) {
        figures.presented(cursorMoved || cursor.lit !== lit);
        if (figures.firstScreenAt === null && cells.some((byte) => byte !== 0)) {
            figures.firstScreenAt = performance.now();
        }
    }
}

// What the benchmark measures: the programs' busy spans between two waits (and whether they
// drew), the time from a key to the first cell it changed, the first screen after load, and
// the pictures that changed what the page shows (each one a frame for the browser).
const figures = {
    busy: [],
    keyToDraw: [],
    firstScreenAt: null,
    resumedAt: null,
    drewSinceResume: false,
    drewSincePresented: false,
    changedPictures: 0,
    keyAt: null,
    presented(cursorChanged) {
        if (cursorChanged || this.drewSincePresented) {
            ++this.changedPictures;
        }
        this.drewSincePresented = false;
    },
    resumed() {
        this.resumedAt = performance.now();
        this.drewSinceResume = false;
    },
    waiting() {
        if (this.resumedAt !== null) {
            this.busy.push([performance.now() - this.resumedAt, this.drewSinceResume]);
            this.resumedAt = null;
        }
    },
    // and from the key to the frame that shows it: the frame after the drawing, which the
    // browser makes once the frame's callbacks have run
    keyToFrame: [],
    drew() {
        this.drewSinceResume = true;
        this.drewSincePresented = true;
        if (this.keyAt !== null) {
            const keyAt = this.keyAt;
            const toDraw = performance.now() - keyAt;
            this.keyToDraw.push(toDraw);
            this.keyAt = null;
            requestAnimationFrame(() => setTimeout(() => this.keyToFrame.push([toDraw, performance.now() - keyAt, keyAt]), 0));
        }
    },
};

// ---- Keys ----

const keys = [];  // key presses the program has not taken yet

function keyPressOf(event) {
    if (!running || event.isComposing) {
        return noKey;
    }
    const text = new TextEncoder().encode(event.key).subarray(0, 63);
    const buffer = running._orvanel_key_text();
    running.HEAPU8.set(text, buffer);
    running.HEAPU8[buffer + text.length] = 0;
    return running._orvanel_key_of(event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0, event.metaKey ? 1 : 0);
}

function takePress(press, at = performance.now()) {
    if (keys.length < keyRoom) {
        keys.push(press);
    }
    if (testing) {
        hook.pressed.push(press);
        figures.keyAt ??= at;
    }
    waits.keyArrived();
}

window.addEventListener("keydown", (event) => {
    if (event.target instanceof HTMLElement && event.target !== typing
        && event.target.closest("button, input, label, a")
        && (event.key === " " || event.key === "Enter")) {
        return;  // the page's own switches
    }
    sound.allow();
    const press = keyPressOf(event);
    if (press === noKey) {
        return;
    }
    event.preventDefault();
    takePress(press, event.timeStamp);
});

// ---- Touch ----

// On a touch screen the page shows a pad for the arrows, the keys the questions want, and a
// field that brings up the screen's keyboard for digits and initials. A tap is a key press: a
// second tap of the way the marker goes leaps, as the arrow does on a keyboard.
const typing = document.getElementById("typing");
const typingRest = " ";  // the field always holds this, so that the keyboard's erase has something
let composed = "";  // what the screen's keyboard composes now, as far as it has been taken
let touchShown = false;

function pressNamed(key) {
    const press = keyPressOf({ key, ctrlKey: false, altKey: false, metaKey: false, isComposing: false });
    if (press !== noKey) {
        takePress(press);
    }
}

function showTouchControls() {
    if (touchShown) {
        return;
    }
    touchShown = true;
    document.body.classList.add("touching");
    for (const part of document.querySelectorAll(".touch")) {
        part.hidden = false;
    }
    fitToWindow();
}

for (const button of document.querySelectorAll("[data-key]")) {
    button.addEventListener("pointerdown", (event) => {
        event.preventDefault();  // the focus stays where it is, the screen's keyboard with it
        pressNamed(button.dataset.key);
    });
}
document.getElementById("show-keyboard").addEventListener("click", () => typing.focus());
window.addEventListener("pointerup", (event) => {
    if (event.pointerType === "touch") {
        showTouchControls();
        sound.allow();  // a tap lets the page sound, as a key does
    }
});

// Text from the screen's keyboard, typed at once or composed a letter at a time.
function typeChange(before, after) {
    let same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) {
        ++same;
    }
    for (let erased = same; erased < before.length; ++erased) {
        pressNamed("Backspace");
    }
    for (const character of after.slice(same)) {
        pressNamed(character);
    }
}

typing.value = typingRest;
typing.addEventListener("compositionstart", () => { composed = ""; });
typing.addEventListener("input", (event) => {
    if (event.isComposing) {
        typeChange(composed, event.data ?? "");
        composed = event.data ?? "";
        return;  // the field is emptied when the composition ends
    }
    if (event.inputType === "deleteContentBackward") {
        pressNamed("Backspace");
    } else {
        typeChange("", event.data ?? "");
    }
    typing.value = typingRest;
});
typing.addEventListener("compositionend", () => {
    composed = "";
    typing.value = typingRest;
});

// ---- Waits ----

// A wait yields to the browser and resumes at its instant on the programs' clock, or when a key
// arrives; a pause ends only at its instant. Each timeout is set from a message of its own, so
// that a long chain of short waits is not stretched to the browser's least timeout for nested
// timers. While the page is hidden no wait ends; each goes on when the page is shown.
const waits = {
    channel: new MessageChannel(),
    pending: [],  // waits not yet armed
    current: null,  // the wait armed: { until, endsOnKey, resolve, timer }

    begin(ms, endsOnKey, resolve) {
        this.pending.push({ until: clock.now() + ms, endsOnKey, resolve, timer: null });
        this.channel.port2.postMessage(0);
    },
    arm() {
        const wait = this.pending.shift();
        if (!wait || halted) {
            return;  // the program was ended meanwhile: it never goes on
        }
        if (wait.endsOnKey && keys.length > 0) {
            wait.resolve();
            return;
        }
        this.current = wait;
        this.setTimer();
    },
    setTimer() {
        const wait = this.current;
        if (!wait || clock.frozenAt !== null) {
            return;
        }
        clearTimeout(wait.timer);
        // in whole milliseconds up: a timer of a fraction less would wake the program just before
        // its instant, only to wait again
        const delay = Math.ceil(clock.realDelay(Math.max(0, wait.until - clock.now())));
        wait.timer = setTimeout(() => this.end(wait), delay);
    },
    end(wait) {
        if (this.current === wait) {
            clearTimeout(wait.timer);
            this.current = null;
            wait.resolve();
        }
    },
    keyArrived() {
        if (this.current && this.current.endsOnKey && clock.frozenAt === null) {
            this.end(this.current);
        }
    },
    freeze() {
        if (this.current) {
            clearTimeout(this.current.timer);
        }
    },
    thaw() {
        if (this.current && this.current.endsOnKey && keys.length > 0) {
            this.end(this.current);
        } else {
            this.setTimer();
        }
    },
    // Drops the wait of a program that will not go on.
    drop() {
        if (this.current) {
            clearTimeout(this.current.timer);
        }
        this.current = null;
        this.pending.length = 0;
    },
};
waits.channel.port1.onmessage = () => waits.arm();

function waitFor(ms, endsOnKey) {
    if (testing) {
        figures.waiting();
    }
    return new Promise((resolve) => {
        const resume = testing ? () => {
            figures.resumed();
            resolve();
        } : resolve;
        waits.begin(ms, endsOnKey, resume);
    });
}

// Resolves once the browser has put what the canvas holds on the screen.
function showNow() {
    updateTitle();
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// ---- Storage ----

// The files the programs write are kept in the browser's local storage, one set for each site
// (the page's folder on its server), each file one item, so that it is stored whole or not at
// all, at once: a page that is being left has no time to wait. Where the browser blocks the
// site's storage the files live as long as the page, and the page says so.
const sitePath = new URL(".", location.href).pathname;
const notice = document.getElementById("notice");

function say(text) {
    notice.textContent = text;
    notice.hidden = text === "";
}

const storage = {
    prefix: `orvanel ${sitePath} `,
    area: undefined,  // the browser's local storage; null where the browser refuses it
    pageOnly: new Map(),  // the files kept where there is no storage, for the page's life
    kept: new Map(),  // what the storage holds of each file, as last read or written
    wanted: new Map(),  // what the programs last wrote of each file
    fullSaid: false,

    local() {
        if (this.area === undefined) {
            try {
                const area = window.localStorage;
                area.getItem(this.prefix);
                this.area = area;
            } catch (error) {
                this.area = null;
                say("Scores cannot be kept in this browser: it does not let this site store " +
                    "anything. The game plays on, and forgets them when the page is closed.");
            }
        }
        return this.area;
    },

    get(name) {
        const area = this.local();
        if (!area) {
            return this.pageOnly.get(name) ?? null;
        }
        try {
            const text = area.getItem(this.prefix + name);
            return text === null ? null : Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xFF);
        } catch (error) {
            return null;
        }
    },

    set(name, bytes) {
        const area = this.local();
        if (!area) {
            this.pageOnly.set(name, bytes);
            return storedWhole;
        }
        try {
            area.setItem(this.prefix + name, String.fromCharCode(...bytes));
            return storedWhole;
        } catch (error) {
            const full = error && (error.name === "QuotaExceededError" || error.code === 22);
            return full ? storageFull : storageRefused;
        }
    },

    load() {
        const files = new Map();
        for (const name of keptFiles) {
            const bytes = this.get(name);
            if (bytes) {
                files.set(name, bytes);
                this.kept.set(name, bytes);
            }
        }
        return files;
    },

    store(name, bytes) {
        this.wanted.set(name, bytes);
        const stored = this.set(name, bytes);
        if (stored === storedWhole && this.area) {
            this.kept.set(name, bytes);
        }
        if (stored === storageFull && !this.fullSaid) {
            this.fullSaid = true;
            say("The browser's storage for this site is full: scores cannot be kept until " +
                "some room is made (in the browser's settings, under site data).");
        } else if (stored === storedWhole && this.fullSaid) {
            this.fullSaid = false;
            say("");
        }
        return stored;
    },

    // Whether a file the programs wrote is not in the storage as they wrote it.
    unsaved() {
        for (const [name, bytes] of this.wanted) {
            const kept = this.kept.get(name);
            if (!kept || kept.length !== bytes.length || kept.some((byte, i) => byte !== bytes[i])) {
                return true;
            }
        }
        return false;
    },
};

// The page's own settings, kept beside the files where the browser allows.
const settings = {
    get(name) {
        const bytes = storage.get(name);
        return bytes ? String.fromCharCode(...bytes) : null;
    },
    set(name, value) {
        storage.set(name, Uint8Array.from(value, (c) => c.charCodeAt(0)));
    },
};

// ---- The speaker ----

// The speaker's changes are kept on the programs' clock, so that they can be scheduled again on
// the audio clock whenever it starts anew: after the first key, after a silence long enough for
// the audio output to be let go, and after the page was hidden.
const sound = {
    context: null,
    oscillator: null,
    level: null,
    master: null,
    muted: settings.get(mutedSetting) === "1",
    changes: [],  // { at, divisor } from the one in force on
    quietTimer: null,
    quietFrom: null,  // the programs' instant the silence now kept began, with its timer set
    // A change asked for while the output was let go waits for it to start again, and is then
    // played as if asked at that moment, with the whole look-ahead before it: it and those
    // after it are played as much later as the output took to start, so that no note is cut
    // short.
    wokeFor: null,
    lateBy: 0,
    // The line from the page's clock to the audio clock, set when the output starts and kept
    // while it runs, so that every change is heard where its instant says and a note lasts its
    // length: `origin` the audio time of page time 0 plus `lead`, how far behind the program's
    // clock the tones are heard (the output's own delay and the look-ahead, in seconds).
    line: null,
    settling: false,

    // Browsers let a page sound only after the player has pressed a key or clicked: until
    // then the game runs silent with the same timing. Once the output has run (its clock has
    // moved), keys leave it to the tones: a key wakes it again only while a tone waits for it.
    allow() {
        if (this.context) {
            if (this.context.currentTime === 0 || this.wokeFor) {
                this.wake();
            }
            return;
        }
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) {
            return;
        }
        this.context = new AudioContextClass({ latencyHint: "interactive" });
        this.oscillator = this.context.createOscillator();
        this.oscillator.type = "square";
        this.level = this.context.createGain();
        this.level.gain.value = 0;
        this.master = this.context.createGain();
        this.master.gain.value = this.muted ? 0 : 1;
        this.oscillator.connect(this.level).connect(this.master).connect(this.context.destination);
        this.oscillator.start();
        this.wake();
    },

    // Starts the audio output where it was let go, and schedules what it is to play from now.
    // The output's timestamp lags while it starts, and where the audio is made in bursts it is
    // as fresh as the last burst (Firefox): the line is set a moment after, from the freshest of
    // the readings over that moment; the look-ahead covers it.
    wake() {
        if (!this.context || this.context.state === "closed" || clock.frozenAt !== null) {
            return;
        }
        if (this.context.state === "running" && this.line) {
            this.scheduleAll();
            return;
        }
        if (this.settling) {
            return;
        }
        this.settling = true;
        let freshest = null;
        let readings = 0;
        const read = () => {
            // readings from before a let-go are of another run of the output
            freshest = this.context.state === "running" ? this.fresher(freshest, this.heardNow()) : null;
            if (++readings < settleReadings) {
                return;
            }
            this.settling = false;
            if (this.context.state === "running") {
                this.scheduleAll(freshest);
            } else if (this.context.state === "suspended") {
                this.wake();  // let go meanwhile (the page was hidden and shown again)
            }
        };
        // each reading on a timer of its own: timers set from timers wait 4 ms at least
        const settle = () => {
            for (let reading = 1; reading <= settleReadings; ++reading) {
                setTimeout(read, (reading * outputSettles) / settleReadings);
            }
        };
        this.context.resume().then(settle, () => { this.settling = false; });
    },

    // Of two readings of the output, the one nearer its real state: one from its own timestamp,
    // and of those the one whose audio is latest for its page instant (a stale one lags).
    fresher(one, other) {
        if (!one || (other.measured && !one.measured)) {
            return other;
        }
        if (one.measured && !other.measured) {
            return one;
        }
        return other.audio - other.page / 1000 > one.audio - one.page / 1000 ? other : one;
    },

    // The audio time heard at a page instant now: from the output's own timestamp where the
    // browser gives one, else the audio being made less the output's delay.
    heardNow() {
        const stamp = this.context.getOutputTimestamp?.() ?? {};
        if (stamp.performanceTime > 0) {
            return { audio: stamp.contextTime, page: stamp.performanceTime, measured: true };
        }
        return { audio: this.context.currentTime - (this.context.outputLatency || 0),
            page: performance.now(), measured: false };
    },

    // The line as the output is now, the look-ahead chosen from the output's delay; a line set
    // before keeps its lead where that is enough, so that tones keep their distance. The audio
    // is made in bursts (the base latency), so the audio made runs ahead of the audio heard by
    // the output's latency and up to one burst more: the lead covers the whole burst, or a
    // reading in one phase of it would not cover a reading in another.
    freshLine(heard = this.heardNow()) {
        const heardAt = heard.audio + (performance.now() - heard.page) / 1000;
        const ownDelay = (this.context.outputLatency || 0) + (this.context.baseLatency || 0);
        const delay = Math.max(this.context.currentTime - heardAt, ownDelay, 0);
        const lead = Math.max(this.line?.lead ?? 0, delay + audioLead);
        return { origin: heard.audio - heard.page / 1000 + lead, lead, measured: heard.measured };
    },

    // A note after a silence may go on a line set again, where the two clocks have drifted
    // apart or the output has only now said where it is; a note already sounding never does.
    mendLine() {
        const fresh = this.freshLine();
        if (Math.abs(fresh.origin - this.line.origin) > lineDrift || (fresh.measured && !this.line.measured)) {
            this.line = fresh;
        }
    },

    audioTime(atMs) {
        return this.line.origin + (clock.realInstant(atMs) + this.lateBy) / 1000;
    },

    // Puts one change on the audio clock; one whose instant has passed starts at once.
    schedule(change) {
        const at = Math.max(this.audioTime(change.at), this.context.currentTime);
        if (change.entry) {
            change.entry.audioAt = at;
        }
        const gain = this.level.gain;
        const frequency = this.oscillator.frequency;
        gain.cancelScheduledValues(at);
        frequency.cancelScheduledValues(at);
        if (change.divisor === null) {
            gain.setValueAtTime(0, at);
            return;
        }
        const divisor = change.divisor;
        const hz = Math.min(timerInputHz / (divisor === 0 ? fullCount : divisor), this.context.sampleRate / 2);
        frequency.setValueAtTime(hz, at);
        gain.setValueAtTime(loudness, at);
    },

    // `heard` the freshest reading of the output as it started, for a line set now.
    scheduleAll(heard = null) {
        if (!this.context || this.context.state !== "running" || clock.frozenAt !== null) {
            return;
        }
        this.line ??= this.freshLine(heard ?? this.heardNow());
        if (this.wokeFor) {
            this.lateBy = Math.max(0, performance.now() - clock.realInstant(this.wokeFor.at));
            this.wokeFor = null;
        }
        this.forgetPast();
        for (const change of this.changes) {
            this.schedule(change);
        }
        this.letGoWhenQuiet();
    },

    // Only the change in force now and those ahead are kept, now as it is heard: while the
    // output starts again, the change it was woken for; after, the programs' clock less the
    // tones' lateness.
    forgetPast() {
        const now = this.wokeFor?.at ?? clock.now() - this.lateBy * clock.speed;
        let inForce = 0;
        while (inForce + 1 < this.changes.length && this.changes[inForce + 1].at <= now) {
            ++inForce;
        }
        this.changes.splice(0, inForce);
    },

    change(divisor, atMs) {
        const change = { at: atMs, divisor: divisor < 0 ? null : divisor, entry: null };
        if (testing) {
            change.entry = { at: atMs, pageAt: clock.realInstant(atMs), divisor: change.divisor, audioAt: null };
            speakerLog.push(change.entry);
        }
        // a change replaces every change given before for its instant or later
        this.changes = this.changes.filter((earlier) => earlier.at < atMs);
        const wasSilent = (this.changes.at(-1)?.divisor ?? null) === null;
        this.changes.push(change);
        this.forgetPast();
        if (!this.context || clock.frozenAt !== null) {
            return;
        }
        if (this.context.state === "running" && this.line) {
            if (change.divisor !== null && wasSilent) {
                this.mendLine();
            }
            this.schedule(change);
            this.letGoWhenQuiet();
        } else if (change.divisor !== null || !wasSilent) {
            // a silence while nothing sounds needs no output: it stays let go
            this.wokeFor ??= change;
            this.wake();
        }
    },

    // A second after a silence is heard the audio output is let go, so that an idle game costs
    // the browser nothing; the next tone starts it again. Before any change the output is
    // silent too, so the output a key started is let go a second later. Silences given while it
    // is silent (the marker stops its tone at every step) do not put that second off.
    letGoWhenQuiet() {
        const last = this.changes.at(-1);
        if (last && last.divisor !== null) {
            clearTimeout(this.quietTimer);
            this.quietFrom = null;
            return;
        }
        const previous = this.changes.at(-2);
        if (this.quietFrom !== null && (!previous || previous.divisor === null)) {
            return;  // the same silence goes on: its timer stands
        }
        clearTimeout(this.quietTimer);
        const quietFrom = last ? last.at : clock.now();
        this.quietFrom = quietFrom;
        const ms = clock.realDelay(Math.max(0, quietFrom - clock.now())) + this.lateBy + quietBeforeSuspend;
        this.quietTimer = setTimeout(() => {
            this.quietFrom = null;
            const latest = this.changes.at(-1);
            if ((latest?.divisor ?? null) === null && this.context.state === "running") {
                this.lateBy = 0;
                this.line = null;
                this.context.suspend();
            }
        }, ms);
    },

    // The page is hidden: silence now, and nothing more until it is shown again.
    freeze() {
        clearTimeout(this.quietTimer);
        this.quietFrom = null;
        if (!this.context || this.context.state !== "running") {
            return;
        }
        const gain = this.level.gain;
        gain.cancelScheduledValues(this.context.currentTime);
        gain.setValueAtTime(0, this.context.currentTime);
        this.lateBy = 0;
        this.line = null;
        this.context.suspend();
    },

    silenceForGood() {
        this.changes = [];
        clearTimeout(this.quietTimer);
        this.quietFrom = null;
        if (this.context && this.context.state === "running") {
            this.level.gain.cancelScheduledValues(this.context.currentTime);
            this.level.gain.setValueAtTime(0, this.context.currentTime);
        }
    },

    setMuted(muted) {
        this.muted = muted;
        settings.set(mutedSetting, muted ? "1" : "0");
        if (this.master) {
            this.master.gain.value = muted ? 0 : 1;
        }
    },
};

// ---- The programs ----

const shippedFiles = new Map();
let running = null;  // the module of the program running now
let runningName = "";
const playAgain = document.getElementById("play-again");
const report = document.getElementById("report");

// A file the site lacks is a file the program does not find; a site that cannot be reached
// fails the fetch.
async function fetchShippedFiles() {
    await Promise.all(dataFiles.map(async (name) => {
        const response = await fetch(new URL(name, location.href));
        if (response.ok) {
            shippedFiles.set(name, new Uint8Array(await response.arrayBuffer()));
        }
    }));
}

// Each program's module and its compiled code are fetched once for the page's life, so that a
// hand-over starts the other program at once, from what the page holds, with or without a
// network. One that fails is fetched again when next wanted.
const loadedPrograms = new Map();  // module file -> promise of { factory, code }
let loadAttempt = 0;

async function compiledCode(file) {
    const response = await fetch(new URL(file, location.href));
    if (!response.ok) {
        throw new Error(`${file}: ${response.status} ${response.statusText}`);
    }
    const type = response.headers.get("Content-Type") || "";
    return type.startsWith("application/wasm") ? WebAssembly.compileStreaming(response)
        : WebAssembly.compile(await response.arrayBuffer());
}

function loadProgram(name) {
    const file = programFiles[name];
    if (!loadedPrograms.has(file)) {
        // a module whose fetch failed is asked for under another address, which the browser
        // has not marked as failed
        const url = new URL(file, location.href);
        if (loadAttempt > 0) {
            url.searchParams.set("attempt", loadAttempt);
        }
        const loading = Promise.all([import(url.href), compiledCode(file.replace(/\.js$/, ".wasm"))])
            .then(([factory, code]) => ({ factory, code }));
        loadedPrograms.set(file, loading);
        loading.catch(() => {
            loadedPrograms.delete(file);
            ++loadAttempt;
        });
    }
    return loadedPrograms.get(file);
}

function loadEveryProgram() {
    for (const name of Object.keys(programFiles)) {
        loadProgram(name).catch(() => undefined);
    }
}

// The site cannot be reached for what the page has not loaded yet: the page says so over the
// screen as it is, and goes on by itself when the network is back, or when the player asks.
const unreachable = document.getElementById("unreachable");
const tryAgain = document.getElementById("try-again");
let goOn = null;

function cannotReach(retry) {
    goOn = retry;
    unreachable.hidden = false;
    if (testing) {
        hook.unreachable += 1;
    }
}

function reachAgain() {
    if (goOn) {
        const retry = goOn;
        goOn = null;
        unreachable.hidden = true;
        retry();
    }
}
tryAgain.addEventListener("click", reachAgain);
window.addEventListener("online", reachAgain);

function layOutFolder(FS, kept) {
    FS.mkdir(folder);
    for (const [name, bytes] of shippedFiles) {
        const keptBytes = kept.get(name);
        FS.writeFile(`${folder}/${name}`, keptBytes ?? bytes);
        if (!keptFiles.includes(name)) {
            FS.chmod(`${folder}/${name}`, readOnlyMode);
        }
    }
    for (const [name, bytes] of kept) {
        if (!shippedFiles.has(name)) {
            FS.writeFile(`${folder}/${name}`, bytes);
        }
    }
    FS.chdir(folder);
}

// A program that is ended from outside (another tab plays instead) never goes on; the session
// counts the programs' runs, so that one started before the end is not let in after it.
let halted = false;
let session = 0;

async function startProgram(name) {
    running = null;
    runningName = name;
    const mySession = session;
    if (testing) {
        hook.program = name;
        hook.starts.push(name);
    }
    let program;
    try {
        program = await loadProgram(name);
    } catch (error) {
        console.warn(`${name}: ${error.message}`);
        if (mySession === session) {
            cannotReach(() => mySession === session && startProgram(name));
        }
        return;
    }
    if (mySession !== session) {
        return;
    }
    const kept = storage.load();
    updateTitle(name);
    const module = await program.factory.default({
        orvanelPage: pageFor(mySession),
        instantiateWasm(imports, receive) {
            WebAssembly.instantiate(program.code, imports).then((instance) => receive(instance, program.code));
            return {};
        },
        preRun: [(instance) => layOutFolder(instance.FS, kept)],
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
    });
    if (runningName === name && !running && mySession === session) {
        running = module;
        setTimeout(loadEveryProgram, 0);
    }
}

// The page's title names the maze being run, as the transport message last said it.
const transportText = "You are being transported to Maze";
let titleMaze = null;

function updateTitle(starting) {
    if (starting === firstProgram) {
        titleMaze = null;
    } else {
        const text = Array.from(shown.cells.filter((_, index) => index % 2 === 0),
            (code) => String.fromCharCode(code)).join("");
        const at = text.indexOf(transportText);
        if (at >= 0) {
            const number = parseInt(text.slice(at + transportText.length), 10);
            titleMaze = Number.isFinite(number) ? number : titleMaze;
        }
    }
    document.title = titleMaze === null ? "Orvanel" : `Maze ${titleMaze} \u2013 Orvanel`;
}

// The module of a program calls these (web_machine.cpp). A program ended from outside gets
// nothing more from the page: it draws, sounds and stores nothing, and none of its waits ends.
function pageFor(programSession) {
    const live = () => programSession === session && !halted;
    const never = new Promise(() => {});
    return {
        clock: () => clock.now(),
        drawCell: (...cell) => live() && drawCell(...cell),
        presented: (...state) => live() && presented(...state),
        showNow: () => (live() ? showNow() : never),
        takeKey: () => (live() && keys.length > 0 ? keys.shift() : noKey),
        keysWaiting: () => live() && keys.length > 0,
        wait: (ms) => (live() ? waitFor(ms, true) : never),
        pause: (ms) => (live() ? waitFor(ms, false) : never),
        speaker: (divisor, atMs) => live() && sound.change(divisor, atMs),
        storeFile: (name, bytes) => (live() ? storage.store(name, bytes) : storageRefused),
        programExists: (name) => Object.hasOwn(programFiles, name),
        startProgram(name) {
            if (!live()) {
                return;
            }
            // the screen stays as it is; the other program starts once this one has let go
            running = null;
            setTimeout(() => live() && startProgram(name), 0);
        },
        endProgram(status, text) {
            if (!live()) {
                return;
            }
            running = null;
            if (testing) {
                hook.ended = { status, report: text };
            }
            report.textContent = text;
            report.hidden = text === "";
            playAgain.hidden = false;
            playAgain.focus();
        },
    };
}

// ---- Leaving ----

// A page that is left or hidden may never run again: the program keeps the dossier then, as the
// terminal's does when its terminal is closed. Where it cannot be kept, the browser asks first.
function keepTheScores() {
    if (running && !halted) {
        running._orvanel_page_left();
    }
}

document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") {
        keepTheScores();
        clock.freeze();
        waits.freeze();
        sound.freeze();
    } else {
        clock.thaw();
        waits.thaw();
        sound.wake();
    }
});
window.addEventListener("pagehide", keepTheScores);
window.addEventListener("beforeunload", (event) => {
    keepTheScores();
    if (!halted && storage.unsaved()) {
        event.preventDefault();
        event.returnValue = "";
    }
});

// ---- One copy at a time ----

// One copy plays in a browser profile at a time, as one runs for a player on a terminal: the
// page holds a lock for its life. Another tab waits for it, and may ask this one to give way:
// this one keeps the scores and ends, and the other takes the lock. A tab that crashes or
// closes lets go of the lock with it.
const lockName = `orvanel ${sitePath}`;
const tabs = "BroadcastChannel" in window ? new BroadcastChannel(lockName) : null;
const elsewhere = document.getElementById("elsewhere");
const elsewhereText = document.getElementById("elsewhere-text");
const playHere = document.getElementById("play-here");
let letGo = null;  // lets go of the lock
let holding = false;

function showElsewhere(text) {
    elsewhereText.textContent = text;
    elsewhere.hidden = false;
}

// Waits for the lock, then plays.
function playWhenFree(firstTime) {
    const play = () => {
        elsewhere.hidden = true;
        halted = false;
        if (firstTime) {
            startProgram(firstProgram);
        } else {
            restart();
        }
    };
    if (!navigator.locks) {
        play();  // a browser without locks cannot tell of other tabs
        return;
    }
    // a tab that gave way keeps saying so
    const said = setTimeout(() => {
        if (elsewhere.hidden) {
            showElsewhere("Orvanel is already running in another tab.");
        }
    }, elsewhereDelay);
    navigator.locks.request(lockName, () => {
        clearTimeout(said);
        holding = true;
        play();
        return new Promise((resolve) => { letGo = resolve; });
    }).catch(() => {
        clearTimeout(said);
        play();  // no lock can be had here (a page of its own origin): play all the same
    });
}

// Another tab is to play: the scores are kept, the program ends where it is, the lock goes.
function giveWay() {
    if (!holding) {
        return;
    }
    keepTheScores();
    halted = true;
    ++session;
    running = null;
    waits.drop();
    keys.length = 0;
    sound.silenceForGood();
    playAgain.hidden = true;
    report.hidden = true;
    holding = false;
    showElsewhere("Orvanel is playing in another tab.");
    const release = letGo;
    letGo = null;
    release?.();
    playWhenFree(false);
}

function restart() {
    if (testing) {
        hook.ended = null;
    }
    playAgain.hidden = true;
    report.hidden = true;
    keys.length = 0;
    startProgram(firstProgram);
}

if (tabs) {
    tabs.onmessage = (event) => {
        if (event.data === "give way") {
            giveWay();
        }
    };
}
playHere.addEventListener("click", () => {
    tabs?.postMessage("give way");
});
// Only the programs' modules may see the page's side.
const hook = {
    program: "",
    starts: [],
    ended: null,
    unreachable: 0,
    pressed: [],
    figures,
    cells: () => Array.from(shown.cells),
    clock: () => clock.now(),
    cursor: () => ({ ...shown.cursor }),
    speakerLog: () => speakerLog.slice(),
    clearSpeakerLog: () => { speakerLog.length = 0; },
    soundRunning: () => !!sound.context && sound.context.state === "running",
    setSpeed: (speed) => clock.setSpeed(speed),
    masterGain: () => (sound.master ? sound.master.gain.value : null),
    audio: () => sound.context,
    soundOutput: () => sound.master,
    heardBehind: () => (sound.line ? sound.line.lead * 1000 + sound.lateBy : null),
};
if (testing) {
    window.orvanelTest = hook;
    clock.setSpeed(Math.max(1, Number(params.get("speed")) || 1));
}

// ---- The page ----

const muteSwitch = document.getElementById("mute");
muteSwitch.checked = sound.muted;
muteSwitch.addEventListener("change", () => sound.setMuted(muteSwitch.checked));

playAgain.addEventListener("click", restart);

const fullScreen = document.getElementById("full-screen");
if (document.fullscreenEnabled) {
    fullScreen.addEventListener("click", () => {
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else {
            document.documentElement.requestFullscreen().catch(() => undefined);
        }
    });
} else {
    fullScreen.hidden = true;
}

window.addEventListener("resize", fitToWindow);
if (matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0) {
    showTouchControls();
}
fitToWindow();
document.fonts?.ready.then(() => {
    font.size = 0;
    fitToWindow();
});

// The site is kept by the browser for play without a network (service-worker.js).
function keepTheSite() {
    try {
        navigator.serviceWorker?.register("service-worker.js").catch(() => undefined);
    } catch (error) {
        // a browser that keeps no site for this page (blocked site data): play on the network
    }
}

async function begin() {
    try {
        await fetchShippedFiles();
    } catch (error) {
        cannotReach(begin);
        return;
    }
    playWhenFree(true);
    keepTheSite();
}
begin();
