// The reader worker's script (reader.js in a worker of its own): its first message hands over
// the port to serve and whether its reads are held (for tests).
import { reader } from "./reader.js";

onmessage = (event) => {
  onmessage = null;
  reader(event.ports[0], event.data === true);
};
