"""Fill RTF templates from Python with the zortf engine.

render() writes a document, check() lists a template's mistakes and inspect() maps what its tags
use, as the commands `zortf render`, `zortf check` and `zortf inspect --json` do. docs/python.md
tells the whole story.
"""

import inspect as _inspect

from ._zortf import Csv, Json, Query, ScanInfo, Source, option_names, set_code_page
from . import _zortf

__all__ = ["render", "check", "inspect", "Query", "Csv", "Json", "Function", "ScanInfo", "Source",
           "Problem", "Error", "ReportError", "DataError", "set_code_page", "option_names"]


class Error(Exception):
    """An error of the engine outside a run: a setting or dataset it cannot take."""


class DataError(Error):
    """A data source that cannot be read: a database, query, CSV or JSON file (the message says
    what and where)."""


class ReportError(Error):
    """A run that failed. `message` is the engine's message, `place` where in the template the
    failing tag stands ("FILE:LINE:COLUMN in tag \\TAG\\") and `record` the record of the scan that
    was current ("record N of ALIAS"); either is None when not known. str() is the text that the
    command zortf prints after "zortf: ". A Python exception raised by a function, a scan event or
    a dataset's iterable during the run is the __cause__."""

    def __init__(self, message, place=None, record=None):
        # All three in args, so that the error is pickled whole (from a Dask worker, say).
        super().__init__(message, place, record)
        self.message = message
        self.place = place
        self.record = record

    def __str__(self):
        text = self.message
        if self.place:
            text += "\n  at " + self.place
        if self.record:
            text += "\n  while on " + self.record
        return text


class Problem:
    """A mistake that check() found: `line` and `column` of the tag (None for a mistake that is no
    tag's), the engine's `message`, a `hint` or None, and the `record` of the scan that was current
    or None. str() is what `zortf check` prints for it."""

    __slots__ = ("line", "column", "message", "hint", "record", "_text")

    def __init__(self, line, column, message, hint, record, text):
        self.line, self.column, self.message, self.hint, self.record = line, column, message, hint, record
        self._text = text

    def __str__(self):
        return self._text + ("\n  while on " + self.record if self.record else "")

    def __repr__(self):
        return "Problem(%r)" % str(self)


class Function:
    """A function of the application that templates call by name. `result` is "value" (the
    callable returns None, bool, int, float, Decimal, str, date or datetime, which the tag writes
    like any value), "rtf" (it returns RTF as str or bytes, written unchanged) or "none" (it only
    acts). The numbers of arguments come from the callable's signature unless given."""

    def __init__(self, callable, *, min_args=None, max_args=None, result="value"):
        if result not in ("value", "rtf", "none"):
            raise ValueError("result must be 'value', 'rtf' or 'none', not %r" % (result,))
        low, high = _argument_counts(callable)
        self.callable = callable
        self.min_args = low if min_args is None else min_args
        self.max_args = high if max_args is None else max_args
        self.result = result


def _argument_counts(function):
    """The least and most positional arguments `function` takes (255 with *args)."""
    try:
        parameters = _inspect.signature(function).parameters.values()
    except (TypeError, ValueError):
        return 0, 255
    positional = [p for p in parameters
                  if p.kind in (p.POSITIONAL_ONLY, p.POSITIONAL_OR_KEYWORD)]
    required = sum(1 for p in positional if p.default is p.empty)
    if any(p.kind == p.VAR_POSITIONAL for p in parameters):
        return required, 255
    return required, len(positional)


def _settings(options, locale, lang, charset, unicode, true_text, false_text, picture_dir):
    settings = _zortf._Settings()
    settings.options = [options] if isinstance(options, str) else list(options or [])
    settings.locale = locale
    settings.lang = lang
    settings.charset = charset
    settings.unicode = unicode
    settings.true_text = true_text
    settings.false_text = false_text
    settings.picture_dir = None if picture_dir is None else str(picture_dir)
    return settings


def _functions(functions):
    made = []
    for name, f in (functions or {}).items():
        if not isinstance(f, Function):
            f = Function(f)
        made.append(_zortf._Function(name, f.callable, f.min_args, f.max_args, f.result))
    return made


def render(template, output, datasets=None, variables=None, options=None, locale=None, *,
           functions=None, on_scan_before=None, on_scan_record=None, on_scan_eof=None,
           lang=None, charset=None, unicode=False, true_text=None, false_text=None, picture_dir=None):
    """Fills the template file `template` and writes the document to the file `output`.

    `datasets` maps each alias to its data, registered in that order (the first is also A, the
    second B, ...): a list of mappings, any other iterable of mappings (read as the template scans
    it), or a Query, Csv or Json. `variables` maps names to report variables. `options` names
    report options as `zortf --option` does. `locale` ("de_DE") sets the numbers and dates of this
    run. `functions` maps names to callables or Function objects; the on_scan_* handlers get a
    ScanInfo. Returns None; raises ReportError when the run fails (no output is left then), and
    DataError for data that cannot be read."""
    _zortf._render(str(template), str(output), list((datasets or {}).items()),
                   list((variables or {}).items()),
                   _settings(options, locale, lang, charset, unicode, true_text, false_text, picture_dir),
                   _functions(functions), on_scan_before, on_scan_record, on_scan_eof)


def check(template, datasets=None, variables=None, options=None, locale=None, *, functions=None,
          lang=None, charset=None, unicode=False, true_text=None, false_text=None, picture_dir=None):
    """Checks the template as `zortf check` does and returns its mistakes, a list of Problem (empty
    when there is none). A dataset given as None stands for one whose data is not given, as
    `zortf check --dataset ALIAS` does."""
    found = _zortf._check(str(template), list((datasets or {}).items()), list((variables or {}).items()),
                          _settings(options, locale, lang, charset, unicode, true_text, false_text, picture_dir),
                          _functions(functions))
    return [Problem(*p) for p in found]


def inspect(template):
    """What the template's tags use, as `zortf inspect --json` gives it, as dicts and lists."""
    import json
    return json.loads(_zortf._inspect(str(template)))
