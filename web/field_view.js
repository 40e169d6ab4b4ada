// SPDX-License-Identifier: MIT
// Draws the field on the canvas from the objects as the game's module gives them, as the
// desktop window draws them: black field, thin white walls, white paddles, the yellow ball
// and the labels' text, in the order of the layout, crisp at any device pixel ratio. It also
// sizes the field to the page and places the buttons on it. Every number and colour comes
// from the module's facts.

const kSceneColumns = 5;
const kLabelFontPixels = 12; // the labels' and buttons' text at a scale of 1

function rgb([red, green, blue]) {
  return `rgb(${red}, ${green}, ${blue})`;
}

export class FieldView {
  constructor(module, facts, field, canvas) {
    this.module = module;
    this.facts = facts;
    this.field = field;
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.buttons = new Map(); // layout row -> button element
    this.captions = new Map(); // layout row -> caption last drawn
    this.pending = false;
    this.onFirstFrame = null;
    // Scale units to CSS pixels, through twips, with the layout's single-precision factors.
    const twipsPerUnitX = Math.fround(facts.clientWidthTwips / facts.scaleWidth);
    const twipsPerUnitY = Math.fround(facts.clientHeightTwips / facts.scaleHeight);
    this.pixelsPerUnitX = twipsPerUnitX / facts.twipsPerPixel;
    this.pixelsPerUnitY = twipsPerUnitY / facts.twipsPerPixel;
    this.width = Math.round(facts.clientWidthTwips / facts.twipsPerPixel);
    this.height = Math.round(facts.clientHeightTwips / facts.twipsPerPixel);
    this.scale = 1;
    this.deviceScale = 1;
  }

  addButton(row, element) {
    this.buttons.set(row, element);
  }

  // Fits the field to the page, at most at its own size, and its canvas to the device's
  // pixels.
  fit() {
    // The window's size, which the page fills without scrolling, needs no layout first.
    this.scale = Math.min(1, window.innerWidth / this.width, window.innerHeight / this.height);
    this.deviceScale = this.scale * (window.devicePixelRatio || 1);
    this.field.style.width = `${this.width * this.scale}px`;
    this.field.style.height = `${this.height * this.scale}px`;
    this.canvas.width = Math.round(this.width * this.deviceScale);
    this.canvas.height = Math.round(this.height * this.deviceScale);
    this.requestDraw();
  }

  requestDraw() {
    if (!this.pending) {
      this.pending = true;
      requestAnimationFrame(() => this.draw());
    }
  }

  caption(row) {
    return this.module.UTF8ToString(this.module._zovi_caption(row));
  }

  draw() {
    this.pending = false;
    const scene = new Float32Array(this.module.HEAPF32.buffer, this.module._zovi_scene(),
                                   this.facts.rows.length * kSceneColumns);
    const g = this.context;
    const sx = this.pixelsPerUnitX * this.deviceScale;
    const sy = this.pixelsPerUnitY * this.deviceScale;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.fillStyle = rgb(this.facts.background);
    g.fillRect(0, 0, this.canvas.width, this.canvas.height);
    this.facts.rows.forEach((row, i) => {
      const [left, top, width, height, visible] = scene.subarray(i * kSceneColumns,
                                                                 (i + 1) * kSceneColumns);
      const box = {x: left * sx, y: top * sy, w: width * sx, h: height * sy};
      if (row.kind === 'button') {
        this.placeButton(i, row, box);
      } else if (visible && row.kind === 'rectangle') {
        // The outline stroked centred on the edge, then the fill over it: the box grown by
        // half a device pixel in the outline's colour, then the box itself.
        g.fillStyle = rgb(row.outline);
        g.fillRect(box.x - 0.5, box.y - 0.5, box.w + 1, box.h + 1);
        g.fillStyle = rgb(row.fill);
        g.fillRect(box.x, box.y, box.w, box.h);
      } else if (visible && row.kind === 'circle') {
        g.beginPath();
        g.ellipse(box.x + box.w / 2, box.y + box.h / 2, box.w / 2, box.h / 2, 0, 0, 2 * Math.PI);
        g.lineWidth = 1;
        g.strokeStyle = rgb(row.outline);
        g.stroke();
        g.fillStyle = rgb(row.fill);
        g.fill();
      } else if (visible && row.kind === 'label') {
        const text = this.caption(i);
        if (text !== '') {
          g.font = `${kLabelFontPixels * this.deviceScale}px sans-serif`;
          g.textBaseline = 'middle';
          g.fillStyle = rgb(row.outline);
          g.fillText(text, box.x, box.y + box.h / 2);
        }
      }
    });
    if (this.onFirstFrame) {
      const done = this.onFirstFrame;
      this.onFirstFrame = null;
      done();
    }
  }

  // A button at its box, in CSS pixels of the page, with its caption.
  placeButton(i, row, box) {
    const button = this.buttons.get(i);
    const perCss = 1 / (window.devicePixelRatio || 1);
    button.style.left = `${box.x * perCss}px`;
    button.style.top = `${box.y * perCss}px`;
    button.style.width = `${box.w * perCss}px`;
    button.style.height = `${box.h * perCss}px`;
    button.style.fontSize = `${kLabelFontPixels * this.scale}px`;
    const caption = this.caption(i);
    if (this.captions.get(i) !== caption) {
      this.captions.set(i, caption);
      button.textContent = caption;
    }
  }
}
