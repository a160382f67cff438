# The engine and every widget live in the extension vellum._vellum; its names
# are registered as this package's own (their __module__ is "vellum"), so
# `vellum.Button`, pickles and the type stub read the same as if the package
# were the extension itself. vellum.testing is imported on request only.
from vellum import _vellum
from vellum._vellum import *  # noqa: F401,F403

__doc__ = _vellum.__doc__
__version__ = _vellum.__version__
