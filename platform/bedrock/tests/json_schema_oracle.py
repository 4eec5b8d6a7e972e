#!/usr/bin/env python3
"""Prints python3-jsonschema's verdict on every test of the JSON-Schema test suite's files.

usage: json_schema_oracle.py SUITE_DIR DRAFT FILE [FILE ...]
Output (JSON): {"schemas": <folder of the library's meta-schemas>,
                "verdicts": {file: [[bool per test] per group]}}, a verdict being null where
the library raises instead of answering.
References to http://localhost:1234/ are read from the suite's remotes folder, as the
suite intends, so that nothing is fetched from the network.
"""
import json
import os
import sys

import jsonschema
from jsonschema import validators

suite, draft, files = sys.argv[1], sys.argv[2], sys.argv[3:]
remotes = os.path.join(suite, "remotes")
store = {}
for root, _, names in os.walk(remotes):
    for name in names:
        path = os.path.join(root, name)
        with open(path, encoding="utf-8") as f:
            store["http://localhost:1234/" + os.path.relpath(path, remotes).replace(os.sep, "/")] = json.load(f)
cls = {"draft4": validators.Draft4Validator, "draft6": validators.Draft6Validator,
       "draft7": validators.Draft7Validator}[draft]
for known in (validators.Draft4Validator, validators.Draft6Validator, validators.Draft7Validator):
    store[known.META_SCHEMA["$schema" if "$schema" in known.META_SCHEMA else "id"].rstrip("#")] = known.META_SCHEMA
verdicts = {}
for path in files:
    with open(path, encoding="utf-8") as f:
        groups = json.load(f)
    out = []
    for group in groups:
        resolver = jsonschema.RefResolver.from_schema(group["schema"], store=store)
        validator = cls(group["schema"], resolver=resolver)
        verdicts_of_group = []
        for test in group["tests"]:
            try:
                verdicts_of_group.append(validator.is_valid(test["data"]))
            except Exception:  # a reference the library cannot follow: no verdict (null)
                verdicts_of_group.append(None)
        out.append(verdicts_of_group)
    verdicts[os.path.basename(path)] = out
print(json.dumps({"schemas": os.path.join(os.path.dirname(jsonschema.__file__), "schemas"), "verdicts": verdicts}))
