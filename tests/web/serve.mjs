// Serves the site folder on localhost: node tests/web/serve.mjs FOLDER PORT
import { serve } from './cdp.mjs';

const [root = 'build-web/site', port = '8000'] = process.argv.slice(2);
const server = await serve(root, Number(port));
console.log(`Serving ${root} on http://localhost:${server.address().port}/ (Ctrl+C stops)`);
