"""A notebook run on a real Jupyter kernel shows a Simulation as its
picture and as HTML, the bytes quarnel-batch writes."""
import base64

import pytest

from batch_files import run_batch

nbformat = pytest.importorskip("nbformat", reason="Debian's python3-nbformat writes the notebook")
nbclient = pytest.importorskip("nbclient", reason="Debian's python3-nbclient runs it")
pytest.importorskip("ipykernel", reason="Debian's python3-ipykernel is its kernel")

CELLS = [
    "import quarnel",
    "sim = quarnel.Simulation(seed=17, lattice='60x45', threshold=0.07)\nsim.step(80)\nsim",
]


def test_a_notebook_shows_the_batch_runners_pictures(tmp_path):
    code, errors, paths = run_batch(tmp_path, 80, ["--seed", "17", "--lattice", "60x45", "--threshold", "0.07"],
                                    outputs=("png", "chart-png"))
    assert code == 0, errors
    notebook = nbformat.v4.new_notebook(cells=[nbformat.v4.new_code_cell(source) for source in CELLS])
    # The kernel is this interpreter, with the module on its path.
    nbclient.NotebookClient(notebook, kernel_name="python3", timeout=120,
                            resources={"metadata": {"path": tmp_path}}).execute()
    outputs = notebook.cells[-1].outputs
    assert [output.output_type for output in outputs] == ["execute_result"]
    shown = outputs[0].data
    assert base64.b64decode(shown["image/png"]) == paths["png"].read_bytes()
    for picture in ("png", "chart-png"):
        assert base64.b64encode(paths[picture].read_bytes()).decode() in shown["text/html"]
    assert shown["text/plain"] == "<quarnel.Simulation 60x45, step 80>"
