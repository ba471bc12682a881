// The page's worker: a copy of the run that takes its steps, so that the
// page answers while one runs. It follows the compiled session in the same
// script. A message asks for a step: { sequence, image } (image null: go on
// from the last step). Answers: { progress: [done, total] } while a long
// step runs, then { sequence, image, failure }.
const replica = QuarnelModule().then((Module) => new Module.StepReplica());

onmessage = async ({ data }) => {
  const copy = await replica;
  const outcome = copy.step(data.image ?? new Uint8Array(0), (done, total) => postMessage({ progress: [done, total] }));
  postMessage({ sequence: data.sequence, image: outcome.image, failure: outcome.failure }, [outcome.image.buffer]);
};
