// The page's worker: a copy of the run that takes its steps, so that the
// page answers while one runs. It follows the compiled session in the same
// script. A message asks for a step: { sequence, image, ahead } (image
// null: go on from the copy's run). With ahead, the step after it is taken
// at once too, before it is asked for, so that a running page need not
// wait for it. Answers: { progress: [done, total] } while a long step
// runs, { sequence, image, failure } for a step, { aheadDone } when the
// step ahead is taken.
// With threads, the page puts ReplicaThreads before this script: how many,
// and the URLs of the module's script and of its helper thread's, which
// the module starts its helper from.
const threads = typeof ReplicaThreads === "undefined" ? null : ReplicaThreads;
const replica = QuarnelModule(threads === null ? {} : {
  mainScriptUrlOrBlob: threads.module,
  locateFile: (file) => (file.endsWith(".worker.js") ? threads.helper : file),
}).then((Module) => new Module.StepReplica(threads === null ? 1 : threads.count));
const progress = (done, total) => postMessage({ progress: [done, total] });
const fromCopy = new Uint8Array(0);
// The step after the last one answered, taken before it was asked for.
let ahead = null;

onmessage = async ({ data }) => {
  const copy = await replica;
  const outcome = data.image === null && ahead !== null ? ahead : copy.step(data.image ?? fromCopy, progress);
  ahead = null;
  postMessage({ sequence: data.sequence, image: outcome.image, failure: outcome.failure }, [outcome.image.buffer]);
  if (!data.ahead) return;
  setTimeout(() => {
    // Only ever the one step after the copy's run: never a second ahead.
    if (ahead === null && outcome.failure === null) ahead = copy.step(fromCopy, progress);
    postMessage({ aheadDone: true });
  });
};
