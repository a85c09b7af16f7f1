// The page's side of the web machine: the canvas the cell memory is drawn on, the keyboard, the
// speaker, the files each program finds in its folder, the dossier kept in the browser's
// storage, and the start of one program after the other on the same page.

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
const fallbackAscent = 0.8;  // of the font size, where the browser cannot measure the font
const fallbackAdvance = 0.6;
const audioLead = 0.03;  // seconds: tones are scheduled this far behind the program's clock
const underlineMark = 1;
const cursorTop = 13;  // the cursor's lines in a cell of 16
const cursorLines = 2;
const storedWhole = 0;
const storageFull = 1;
const storageRefused = 2;
const mutedSetting = "orvanel-muted";

const params = new URLSearchParams(location.search);
const testing = params.has("test");

// ---- The clock ----

// The programs' clock is the page's, except that a test may make it run faster (as the build
// with very short passes does for the terminal's end-to-end tests).
const clock = {
    speed: 1,
    base: performance.now(),
    realBase: performance.now(),
    now() {
        return this.base + (performance.now() - this.realBase) * this.speed;
    },
    realDelay(ms) {
        return ms / this.speed;
    },
    realInstant(atMs) {
        return this.realBase + (atMs - this.base) / this.speed;
    },
    setSpeed(speed) {
        this.base = this.now();
        this.realBase = performance.now();
        this.speed = speed;
    },
};

// ---- The picture ----

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d", { alpha: false });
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

function fitToWindow() {
    const room = canvas.closest("main").getBoundingClientRect();
    const across = Math.floor(room.width / (columns * cellWidth));
    const down = Math.floor((window.innerHeight - room.top - controlsHeight) / (rows * cellHeight));
    const newScale = Math.max(1, Math.min(across, down));
    const newRatio = window.devicePixelRatio || 1;
    if (newScale === scale && newRatio === pixelRatio && canvas.width > 0 && font.size > 0) {
        return;
    }
    scale = newScale;
    pixelRatio = newRatio;
    canvas.style.width = `${columns * cellWidth * scale}px`;
    canvas.style.height = `${rows * cellHeight * scale}px`;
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

function paintCell(row, column, rowWidth, glyph, ink, paper, marks) {
    const width = (canvas.width / rowWidth);
    const height = canvas.height / rows;
    const x = column * width;
    const y = row * height;
    context.fillStyle = cssColour(paper);
    context.fillRect(x, y, width, height);
    if (glyph !== 0x20) {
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

function placeCursor() {
    const { row, column, visible, width } = shown.cursor;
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
    cursor: { row: 1, column: 1, visible: false, width: columns },
};
const speakerLog = [];

function presented(cells, row, column, visible, width) {
    shown.cells.set(cells);
    const cursor = shown.cursor;
    if (cursor.row !== row || cursor.column !== column || cursor.visible !== visible ||
        cursor.width !== width) {
        shown.cursor = { row, column, visible, width };
        placeCursor();
    }
    if (testing && figures.firstScreenAt === null && cells.some((byte) => byte !== 0)) {
        figures.firstScreenAt = performance.now();
    }
}

// What the benchmark measures: the programs' busy spans between two waits (and whether they
// drew), the time from a key to the first cell it changed, and the first screen after load.
const figures = {
    busy: [],
    keyToDraw: [],
    firstScreenAt: null,
    resumedAt: null,
    drewSinceResume: false,
    keyAt: null,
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
    drew() {
        this.drewSinceResume = true;
        if (this.keyAt !== null) {
            this.keyToDraw.push(performance.now() - this.keyAt);
            this.keyAt = null;
        }
    },
};

// ---- Keys ----

const keys = [];  // key presses the program has not taken yet
let wakeWaiter = null;

function wake() {
    if (wakeWaiter) {
        const waiter = wakeWaiter;
        wakeWaiter = null;
        waiter();
    }
}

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

window.addEventListener("keydown", (event) => {
    if (event.target instanceof HTMLElement && event.target.closest("button, input, label")
        && (event.key === " " || event.key === "Enter")) {
        return;  // the page's own switches
    }
    sound.allow();
    const press = keyPressOf(event);
    if (press === noKey) {
        return;
    }
    event.preventDefault();
    if (keys.length < keyRoom) {
        keys.push(press);
    }
    if (testing && figures.keyAt === null) {
        figures.keyAt = performance.now();
    }
    wake();
});

// ---- Waits ----

// A wait yields to the browser and resumes at its instant or when a key arrives. Each timeout is
// set from a message of its own, so that a long chain of short waits is not stretched to the
// browser's least timeout for nested timers.
const channel = new MessageChannel();
const pendingTimeouts = [];
channel.port1.onmessage = () => {
    const { ms, resolve } = pendingTimeouts.shift();
    if (keys.length > 0) {
        resolve();
        return;
    }
    const timer = setTimeout(() => {
        wakeWaiter = null;
        resolve();
    }, clock.realDelay(ms));
    wakeWaiter = () => {
        clearTimeout(timer);
        resolve();
    };
};

function wait(ms) {
    if (testing) {
        figures.waiting();
    }
    return new Promise((resolve) => {
        const resume = testing ? () => {
            figures.resumed();
            resolve();
        } : resolve;
        pendingTimeouts.push({ ms, resolve: resume });
        channel.port2.postMessage(0);
    });
}

// ---- The speaker ----

const sound = {
    context: null,
    oscillator: null,
    level: null,
    master: null,
    muted: localStorage.getItem(mutedSetting) === "1",

    // Browsers let a page sound only after the player has pressed a key or clicked: until
    // then the game runs silent with the same timing.
    allow() {
        if (this.context) {
            if (this.context.state === "suspended") {
                this.context.resume();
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
        this.context.resume();
    },

    audioTime(atMs) {
        const stamp = this.context.getOutputTimestamp ? this.context.getOutputTimestamp() : {};
        const contextTime = stamp.contextTime ?? this.context.currentTime;
        const pageTime = stamp.performanceTime || performance.now();
        return Math.max(0, contextTime + (atMs - pageTime) / 1000 + audioLead);
    },

    change(divisor, atMs) {
        const entry = { at: atMs, divisor: divisor < 0 ? null : divisor, audioAt: null };
        if (testing) {
            speakerLog.push(entry);
        }
        if (!this.context || this.context.state !== "running") {
            return;
        }
        const at = this.audioTime(clock.realInstant(atMs));
        entry.audioAt = at;
        const gain = this.level.gain;
        const frequency = this.oscillator.frequency;
        gain.cancelScheduledValues(at);
        frequency.cancelScheduledValues(at);
        if (divisor < 0) {
            gain.setValueAtTime(0, at);
            return;
        }
        const hz = Math.min(timerInputHz / (divisor === 0 ? fullCount : divisor), this.context.sampleRate / 2);
        frequency.setValueAtTime(hz, at);
        gain.setValueAtTime(loudness, at);
    },

    setMuted(muted) {
        this.muted = muted;
        localStorage.setItem(mutedSetting, muted ? "1" : "0");
        if (this.master) {
            this.master.gain.value = muted ? 0 : 1;
        }
    },
};

// ---- Storage ----

// The files the programs write are kept in the browser's storage, one set for each site (the
// page's folder on its server). A file is stored whole in one transaction, or not at all.
const storage = {
    name: "Orvanel " + new URL(".", location.href).pathname,
    database: null,

    open() {
        if (this.database) {
            return Promise.resolve(this.database);
        }
        return new Promise((resolve, reject) => {
            let request;
            try {
                request = indexedDB.open(this.name, 1);
            } catch (error) {
                reject(error);
                return;
            }
            request.onupgradeneeded = () => request.result.createObjectStore("files");
            request.onsuccess = () => {
                this.database = request.result;
                resolve(this.database);
            };
            request.onerror = () => reject(request.error);
            request.onblocked = () => reject(new Error("blocked"));
        });
    },

    async load() {
        const files = new Map();
        try {
            const database = await this.open();
            await new Promise((resolve, reject) => {
                const transaction = database.transaction("files", "readonly");
                const store = transaction.objectStore("files");
                for (const name of keptFiles) {
                    const request = store.get(name);
                    request.onsuccess = () => {
                        if (request.result instanceof Uint8Array) {
                            files.set(name, request.result);
                        }
                    };
                }
                transaction.oncomplete = resolve;
                transaction.onerror = () => reject(transaction.error);
            });
        } catch (error) {
            // no storage: the programs find the files the site ships
        }
        return files;
    },

    async store(name, bytes) {
        if (testing && hook.storageFault) {
            return hook.storageFault === "full" ? storageFull : storageRefused;
        }
        try {
            const database = await this.open();
            await new Promise((resolve, reject) => {
                const transaction = database.transaction("files", "readwrite");
                transaction.objectStore("files").put(bytes, name);
                transaction.oncomplete = resolve;
                transaction.onerror = () => reject(transaction.error);
                transaction.onabort = () => reject(transaction.error);
            });
            return storedWhole;
        } catch (error) {
            return error && error.name === "QuotaExceededError" ? storageFull : storageRefused;
        }
    },
};

// ---- The programs ----

const shippedFiles = new Map();
let running = null;  // the module of the program running now
let runningName = "";
const playAgain = document.getElementById("play-again");
const report = document.getElementById("report");

async function fetchShippedFiles() {
    await Promise.all(dataFiles.map(async (name) => {
        try {
            const response = await fetch(new URL(name, location.href));
            if (response.ok) {
                shippedFiles.set(name, new Uint8Array(await response.arrayBuffer()));
            }
        } catch (error) {
            // a file the site lacks is a file the program does not find
        }
    }));
}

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

async function startProgram(name) {
    running = null;
    runningName = name;
    if (testing) {
        hook.program = name;
        hook.starts.push(name);
    }
    const [factory, kept] = await Promise.all([
        import(new URL(programFiles[name], location.href)),
        storage.load(),
    ]);
    const module = await factory.default({
        orvanelPage: page,
        locateFile: (file) => new URL(file, location.href).href,
        preRun: [(instance) => layOutFolder(instance.FS, kept)],
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
    });
    if (runningName === name && !running) {
        running = module;
    }
}

// The module of a program calls these (web_machine.cpp).
const page = {
    clock: () => clock.now(),
    drawCell,
    presented,
    takeKey: () => (keys.length > 0 ? keys.shift() : noKey),
    keysWaiting: () => keys.length > 0,
    wait,
    speaker: (divisor, atMs) => sound.change(divisor, atMs),
    storeFile: (name, bytes) => storage.store(name, bytes),
    programExists: (name) => Object.hasOwn(programFiles, name),
    startProgram(name) {
        // the screen stays as it is; the other program starts once this one has let go
        running = null;
        setTimeout(() => startProgram(name), 0);
    },
    endProgram(status, text) {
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

// Only the programs' modules may see the page's side.
const hook = {
    program: "",
    starts: [],
    ended: null,
    storageFault: null,
    figures,
    cells: () => Array.from(shown.cells),
    cursor: () => ({ ...shown.cursor }),
    speakerLog: () => speakerLog.slice(),
    clearSpeakerLog: () => { speakerLog.length = 0; },
    soundRunning: () => !!sound.context && sound.context.state === "running",
    setSpeed: (speed) => clock.setSpeed(speed),
    masterGain: () => (sound.master ? sound.master.gain.value : null),
};
if (testing) {
    window.orvanelTest = hook;
    clock.setSpeed(Math.max(1, Number(params.get("speed")) || 1));
}

// ---- The page ----

const muteSwitch = document.getElementById("mute");
muteSwitch.checked = sound.muted;
muteSwitch.addEventListener("change", () => {
    sound.setMuted(muteSwitch.checked);
    muteSwitch.blur();
});

playAgain.addEventListener("click", () => {
    playAgain.hidden = true;
    report.hidden = true;
    if (testing) {
        hook.ended = null;
    }
    keys.length = 0;
    startProgram(firstProgram);
});

window.addEventListener("resize", fitToWindow);
fitToWindow();
document.fonts?.ready.then(() => {
    font.size = 0;
    fitToWindow();
});

await fetchShippedFiles();
await startProgram(firstProgram);
