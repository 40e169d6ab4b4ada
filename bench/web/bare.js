// SPDX-License-Identifier: MIT
// The bare page's one frame: a black canvas with a yellow circle, drawn at the first
// animation frame, as the game's page draws its first.
requestAnimationFrame(() => {
  const g = document.getElementById('canvas').getContext('2d');
  g.fillStyle = '#000';
  g.fillRect(0, 0, 681, 444);
  g.fillStyle = '#ff0';
  g.beginPath();
  g.arc(340, 222, 8, 0, 2 * Math.PI);
  g.fill();
  performance.mark('zovi-first-frame');
});
