// Says which runs it: Node.js has WebAssembly, the embedded engine has not.
export default typeof WebAssembly + '\n';
