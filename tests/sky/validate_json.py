#!/usr/bin/python3
"""Validates the JSON samples written by sky_json_samples against the
documented schemas (docs/crepulo-compare.schema.json and
docs/crepulo-check.schema.json), with Debian's python3-jsonschema.

    validate_json.py SAMPLE_FOLDER SCHEMA_FOLDER

Files named compare-*.json are checked against crepulo-compare.schema.json,
check-*.json against crepulo-check.schema.json. Also requires that, between them, the check samples
show every kind of finding and an empty list, and the compare samples a day
without a true time."""

import json
import pathlib
import sys

import jsonschema


def main():
    samples, schemas = map(pathlib.Path, sys.argv[1:3])
    failures = 0
    kinds = set()
    empty_check = False
    null_time = False
    for name in ('compare', 'check'):
        schema = json.loads((schemas / ('crepulo-' + name + '.schema.json')).read_text(encoding='utf-8'))
        jsonschema.Draft202012Validator.check_schema(schema)
        validator = jsonschema.Draft202012Validator(schema)
        files = sorted(samples.glob(name + '-*.json'))
        if not files:
            print('no %s samples in %s' % (name, samples))
            failures += 1
        for path in files:
            document = json.loads(path.read_text(encoding='utf-8'))
            errors = list(validator.iter_errors(document))
            for error in errors:
                print('%s: %s at %s' % (path.name, error.message, list(error.absolute_path)))
            failures += len(errors)
            if name == 'check':
                kinds.update(f['kind'] for f in document['findings'])
                empty_check = empty_check or not document['findings']
            else:
                null_time = null_time or any(r['trueEvening'] is None for r in document['rows'])
    every_kind = set(schema['properties']['findings']['items']['properties']['kind']['enum'])
    if kinds != every_kind:
        print('kinds never shown by the samples: %s' % sorted(every_kind - kinds))
        failures += 1
    if not empty_check or not null_time:
        print('the samples lack an empty check or a day without a true time')
        failures += 1
    print('%d problem(s)' % failures)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
