// One whole run of a DOCX template engine, as an application would make it: read the JSON data,
// sum the amounts, fill the template, write the document.
//
//   node peer.mjs ENGINE TEMPLATE.docx header.json lines.json OUTPUT.docx
//
// ENGINE is docxtemplater (with its expression parser, docxtemplater/expressions.js, and a filter
// "fixed" for "{UnitPrice | fixed:2}"), docxtemplater-plain (with a hand-written parser hook that
// reads "{UnitPrice|2}": the least work docxtemplater can be given), docx-templates (toFixed in the
// tag itself) or easy-template-x ("{UnitPrice|2}" through its scope resolver).
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const [engine, templatePath, headerPath, linesPath, outPath] = process.argv.slice(2);

const template = fs.readFileSync(templatePath);
const header = JSON.parse(fs.readFileSync(headerPath, 'utf8'))[0];
const lines = JSON.parse(fs.readFileSync(linesPath, 'utf8'));
let total = 0;
for (const l of lines) total += l.ExtPrice;
const data = { ...header, Lines: lines, Total: total };

// "Name|2" split into the name and the decimals (undefined when the tag has none).
function splitTag(tag) {
  const bar = tag.indexOf('|');
  return bar < 0 ? [tag, undefined] : [tag.slice(0, bar), Number(tag.slice(bar + 1))];
}

function fixed(value, decimals) {
  return decimals === undefined || typeof value !== 'number' ? value : value.toFixed(decimals);
}

function renderWithDocxtemplater(parser) {
  const PizZip = require('pizzip');
  const Docxtemplater = require('docxtemplater');
  const doc = new Docxtemplater(new PizZip(template), { paragraphLoop: true, parser });
  doc.render(data);
  return doc.getZip().generate({ type: 'nodebuffer', compression: 'DEFLATE' });
}

async function docxtemplater() {
  const expressionParser = require('docxtemplater/expressions.js');
  expressionParser.filters.fixed = (input, decimals) => fixed(input, decimals);
  return renderWithDocxtemplater(expressionParser);
}

async function docxtemplaterPlain() {
  const parser = (tag) => {
    const [name, decimals] = splitTag(tag);
    return { get: (scope) => (name === '.' ? scope : fixed(scope[name], decimals)) };
  };
  return renderWithDocxtemplater(parser);
}

async function docxTemplates() {
  const { createReport } = await import('docx-templates');
  // Its walk of the document stops after maximumWalkingDepth steps (a million by default), which
  // a table of ten thousand rows already needs; the sandbox is off, as its documentation advises
  // for large data.
  return createReport({ template, data, noSandbox: true, cmdDelimiter: '+++', maximumWalkingDepth: 1e12 });
}

async function easyTemplateX() {
  const { TemplateHandler, ScopeData } = await import('easy-template-x');
  const scopeDataResolver = (args) => {
    const [name, decimals] = splitTag(args.strPath[args.strPath.length - 1]);
    if (decimals === undefined) return ScopeData.defaultResolver(args);
    const strPath = args.strPath.slice(0, -1).concat(name);
    return fixed(ScopeData.defaultResolver({ ...args, strPath }), decimals);
  };
  return new TemplateHandler({ scopeDataResolver }).process(template, data);
}

const engines = {
  docxtemplater,
  'docxtemplater-plain': docxtemplaterPlain,
  'docx-templates': docxTemplates,
  'easy-template-x': easyTemplateX,
};
if (!engines[engine]) {
  console.error(`peer.mjs: unknown engine ${engine}`);
  process.exit(2);
}
fs.writeFileSync(outPath, await engines[engine]());
