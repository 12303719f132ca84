"""Runs the built kasutama-cli, whose path CMake passes in KASUTAMA_CLI."""
import os
import subprocess

CLI = os.environ.get("KASUTAMA_CLI", "kasutama-cli")
MISSING = "７桁の郵便番号を入力してください"


def run(*args, stdin=b"", env=None):
    """Returns (stdout bytes, stderr text, exit status)."""
    full_env = dict(os.environ)
    full_env.update(env or {})
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, timeout=300, env=full_env)
    return done.stdout, done.stderr.decode("utf-8", "replace"), done.returncode
