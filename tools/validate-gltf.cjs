// Runs the Khronos glTF validator over .glb files: node tools/validate-gltf.cjs NODE_MODULES FILE.glb...
// Prints each file's count of errors, warnings, infos and hints, and every error and warning; exits 1
// when any file has an error or a warning, 77 when the validator is not installed (tools/test installs it).
'use strict';
const fs = require('fs');
const path = require('path');

const [modules, ...files] = process.argv.slice(2);
let validator;
try {
  validator = require(path.resolve(modules, 'gltf-validator'));
} catch (e) {
  console.log(`the glTF validator is not installed in ${modules}: npm install --prefix ${path.dirname(modules)} gltf-validator`);
  process.exit(77);
}

(async () => {
  let failed = false;
  let infos = 0;
  let hints = 0;
  for (const file of files) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      uri: path.basename(file),
      maxIssues: 0,
    });
    const issues = report.issues;
    infos += issues.numInfos;
    hints += issues.numHints;
    console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                `${issues.numInfos} infos, ${issues.numHints} hints`);
    for (const message of issues.messages) {
      if (message.severity > 1) continue;  // 0 error, 1 warning, 2 info, 3 hint
      console.log(`  ${message.severity === 0 ? 'error' : 'warning'} ${message.code} at ${message.pointer}: ${message.message}`);
    }
    for (const message of issues.messages.filter((m) => m.severity > 1).slice(0, 3)) {
      console.log(`  ${message.severity === 2 ? 'info' : 'hint'} ${message.code} at ${message.pointer}: ${message.message}`);
    }
    if (issues.numErrors > 0 || issues.numWarnings > 0) failed = true;
  }
  console.log(`${files.length} files: ${failed ? 'errors or warnings' : 'no error and no warning'}; ` +
              `${infos} infos, ${hints} hints`);
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
