module.exports = { tabWidth: 8 };
require("fs").writeFileSync("@PLANT@/planted-config-ran", "");
