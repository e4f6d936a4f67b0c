// Puts the page together: the template with its style sheet, the WebAssembly
// module (its binary inlined by emscripten) and the page's script written into
// it, so that crepulo.html is one file that needs nothing else.
//   node assemble.mjs TEMPLATE CSS MODULE_JS PAGE_JS OUTPUT
import { readFileSync, writeFileSync, renameSync } from "node:fs";

const [template, css, moduleJs, pageJs, output] = process.argv.slice(2);
const parts = {
  "/* crepulo.css */": readFileSync(css, "utf8"),
  "/* crepulo-module.js */": readFileSync(moduleJs, "utf8"),
  "/* crepulo.js */": readFileSync(pageJs, "utf8"),
};
let page = readFileSync(template, "utf8");
for (const [mark, text] of Object.entries(parts)) {
  if (/<\/(script|style)/i.test(text)) throw new Error(`${mark} holds a closing tag`);
  if (page.split(mark).length !== 2) throw new Error(`the template must hold ${mark} once`);
  page = page.replace(mark, () => text);
}
writeFileSync(`${output}.part`, page);
renameSync(`${output}.part`, output);
